// The share extension's road from shared items to sealed envelopes in the application group's
// inbox: every attachment that carries a movie or audio file is sealed, one at a time, for the
// application's public key ("Recibidos/llave.publica" in the group's container).
//
// Envelopes are named "<UUID>.<lower-case extension>.sellado" and written under that name plus
// ".parcial" first, so every ".sellado" in the inbox is complete.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Plataforma/extension/ElementoDeExtension.h"
#include "Plataforma/extension/Paquete.h"
#include "Plataforma/ficheros/ContenedoresDeGrupo.h"
#include "Plataforma/ficheros/Ficheros.h"

namespace sirel {

struct SellarRecibido {
  // What sealing reads from the running program: the bundle whose information key
  // "SirelGrupoApp" names the group, and where group containers are.
  struct Entorno {
    plataforma::extension::Paquete paquete;
    plataforma::ficheros::ContenedoresDeGrupo contenedores;
    // The name of each new envelope before its extensions; a fresh UUID unless set.
    std::function<std::string()> nombreNuevo;
    // Told, on the main run loop, of each movie or audio attachment that was not sealed: its
    // position among the attachments of every item (from 0, in order) and why.
    std::function<void(std::size_t adjunto, std::exception_ptr error)> alNoSellar;
  };

  static constexpr const char* kClaveDelGrupo = "SirelGrupoApp";
  static constexpr const char* kBuzon = "Recibidos";
  static constexpr const char* kLlavePublica = "llave.publica";

  // On the main run loop: seals the attachments of `elementos` in order, one at a time, and
  // then calls `alTerminar` on the main run loop with how many were sealed. Never fails: every
  // failure is a file not sealed, told to the environment's `alNoSellar` when it has one. Each
  // file is sealed on its provider's thread.
  static void guardar(std::vector<std::shared_ptr<plataforma::extension::ElementoDeExtension>> elementos,
                      Entorno entorno, std::function<void(int sellados)> alTerminar);

  // Seals the received file `recibido` into the inbox on the calling thread. Fails with
  // Fallo<ErrorDeFichero>(formatoNoAdmitido) for a file kind that is not accepted, no group
  // name, or no container; with the file system's error when the key cannot be read; with
  // ErrorCripto::tamanoDeLlave when it is not 32 bytes (nothing is written in these cases);
  // and with the sealer's or the move's error after removing the partial file.
  static void sellar(const plataforma::ficheros::Ruta& recibido, const Entorno& entorno);
};

}  // namespace sirel
