#include "Plataforma/secretos/SecretService.h"

// For secret_collection_new_for_dbus_path_sync, the one way to open a collection by its path
// without loading every collection and item of the service.
#define SECRET_API_SUBJECT_TO_CHANGE 1
#include <libsecret/secret.h>

namespace plataforma::secretos {
namespace {

// Owning handles for what libsecret and GLib hand out.
struct SoltarObjeto {
  void operator()(gpointer objeto) const { g_object_unref(objeto); }
};
template <typename T>
using Objeto = std::unique_ptr<T, SoltarObjeto>;

struct SoltarTabla {
  void operator()(GHashTable* tabla) const { g_hash_table_unref(tabla); }
};
using Tabla = std::unique_ptr<GHashTable, SoltarTabla>;

struct SoltarValor {
  void operator()(SecretValue* valor) const { secret_value_unref(valor); }
};
using Valor = std::unique_ptr<SecretValue, SoltarValor>;

struct SoltarLista {
  void operator()(GList* lista) const { g_list_free_full(lista, g_object_unref); }
};
using ListaDeObjetos = std::unique_ptr<GList, SoltarLista>;

// A GError out-parameter that frees what it receives.
class ErrorG {
 public:
  ErrorG() = default;
  ErrorG(const ErrorG&) = delete;
  ErrorG& operator=(const ErrorG&) = delete;
  ~ErrorG() { limpiar(); }
  GError** dir() {
    limpiar();
    return &error_;
  }
  const GError* get() const { return error_; }
  explicit operator bool() const { return error_ != nullptr; }

 private:
  void limpiar() {
    if (error_) g_error_free(error_);
    error_ = nullptr;
  }
  GError* error_ = nullptr;
};

const SecretSchema* esquema() {
  static const SecretSchema esquema_ = [] {
    SecretSchema e{};
    e.name = kEsquema;
    e.flags = SECRET_SCHEMA_NONE;
    for (std::size_t i = 0; i < kAtributos.size(); ++i) {
      e.attributes[i].name = kAtributos[i];
      e.attributes[i].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    }
    return e;
  }();
  return &esquema_;
}

// The service type used for every call: libsecret asks it to run any prompt the service hands
// back, and it refuses, so that no dialog ever opens from here and nothing waits for a person.
GQuark dominioSinAvisos() { return g_quark_from_static_string("sirel-secretos-sin-avisos"); }
constexpr const char* kAvisoRechazado = "prompts are refused";

GVariant* rechazarAviso(::SecretService*, SecretPrompt*, GCancellable*, const GVariantType*, GError** error) {
  g_set_error_literal(error, dominioSinAvisos(), 1, kAvisoRechazado);
  return nullptr;
}

void rechazarAvisoAsincrono(::SecretService* servicio, SecretPrompt*, const GVariantType*, GCancellable*,
                            GAsyncReadyCallback terminado, gpointer datos) {
  g_task_report_new_error(servicio, terminado, datos, reinterpret_cast<gpointer>(&rechazarAvisoAsincrono),
                          dominioSinAvisos(), 1, "%s", kAvisoRechazado);
}

GVariant* terminarAviso(::SecretService*, GAsyncResult* resultado, GError** error) {
  return static_cast<GVariant*>(g_task_propagate_pointer(reinterpret_cast<GTask*>(resultado), error));
}

void iniciarClaseSinAvisos(gpointer clase, gpointer) {
  auto* c = static_cast<SecretServiceClass*>(clase);
  c->prompt_sync = rechazarAviso;
  c->prompt_async = rechazarAvisoAsincrono;
  c->prompt_finish = terminarAviso;
}

GType tipoSinAvisos() {
  static const GType tipo = [] {
    GTypeQuery padre;
    g_type_query(secret_service_get_type(), &padre);
    return g_type_register_static_simple(secret_service_get_type(), "SirelServicioSinAvisos", padre.class_size,
                                         iniciarClaseSinAvisos, padre.instance_size, nullptr,
                                         static_cast<GTypeFlags>(0));
  }();
  return tipo;
}

// The status number for a failure that GLib, D-Bus or the service reported.
std::int32_t estadoDe(const GError* error) {
  if (!error) return kFalloDelServicio;
  if (error->domain == dominioSinAvisos()) return kBloqueado;
  if (error->domain == SECRET_ERROR) {
    switch (error->code) {
      case SECRET_ERROR_IS_LOCKED: return kBloqueado;
      case SECRET_ERROR_NO_SUCH_OBJECT: return kNoEncontrado;
      default: return kFalloDelServicio;
    }
  }
  if (error->domain == G_DBUS_ERROR) {
    switch (error->code) {
      case G_DBUS_ERROR_SERVICE_UNKNOWN:
      case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
      case G_DBUS_ERROR_NO_SERVER:
      case G_DBUS_ERROR_DISCONNECTED:
      case G_DBUS_ERROR_UNKNOWN_OBJECT:
      case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
      case G_DBUS_ERROR_SPAWN_FORK_FAILED:
      case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
      case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
      case G_DBUS_ERROR_SPAWN_FAILED:
      case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
      case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
      case G_DBUS_ERROR_SPAWN_FILE_INVALID: return kSinServicio;
      default: return kFalloDelServicio;
    }
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CLOSED:
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_CONNECTION_CLOSED: return kSinServicio;
      default: return kFalloDelServicio;
    }
  }
  return kFalloDelServicio;
}

// The service and the collection every operation works in, or why there are none.
struct Conexion {
  Objeto<::SecretService> servicio;
  Objeto<SecretCollection> coleccion;
  std::int32_t estado = kBien;
};

Conexion conectar(const std::string& ruta) {
  Conexion c;
  ErrorG error;
  c.servicio.reset(
      secret_service_open_sync(tipoSinAvisos(), nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, error.dir()));
  if (!c.servicio) {
    // Whatever stops the service from opening (no bus, nobody on the name) means there is none.
    c.estado = kSinServicio;
    return c;
  }
  if (ruta.empty()) {
    c.coleccion.reset(secret_collection_for_alias_sync(c.servicio.get(), SECRET_COLLECTION_DEFAULT,
                                                       SECRET_COLLECTION_NONE, nullptr, error.dir()));
  } else {
    c.coleccion.reset(secret_collection_new_for_dbus_path_sync(c.servicio.get(), ruta.c_str(), SECRET_COLLECTION_NONE,
                                                               nullptr, error.dir()));
  }
  if (!c.coleccion) {
    // libsecret tells a collection that is not there by "unknown method"; no alias, no object
    // and no such object all mean the same.
    const bool noEsta = !error || g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    const std::int32_t estado = noEsta ? kSinServicio : estadoDe(error.get());
    c.estado = estado == kNoEncontrado ? kSinServicio : estado;
    return c;
  }
  // Nothing here unlocks: that would need the user's password in a prompt.
  if (secret_collection_get_locked(c.coleccion.get())) c.estado = kBloqueado;
  return c;
}

bool validos(const Atributos& atributos) {
  for (const auto& [nombre, valor] : atributos) {
    bool conocido = false;
    for (const char* n : kAtributos) conocido = conocido || nombre == n;
    if (!conocido) return false;
  }
  return true;
}

Tabla tablaDe(const Atributos& atributos) {
  Tabla t(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  for (const auto& [nombre, valor] : atributos) {
    g_hash_table_insert(t.get(), g_strdup(nombre.c_str()), g_strdup(valor.c_str()));
  }
  return t;
}

// The search matches items that carry at least the attributes given; keep those that carry
// no other attribute of the schema.
bool exacto(SecretItem* item, const Atributos& atributos) {
  Tabla suyos(secret_item_get_attributes(item));
  if (!suyos) return false;
  for (const char* nombre : kAtributos) {
    const auto* suyo = static_cast<const char*>(g_hash_table_lookup(suyos.get(), nombre));
    auto it = atributos.find(nombre);
    if (it == atributos.end()) {
      if (suyo) return false;
    } else if (!suyo || it->second != suyo) {
      return false;
    }
  }
  return true;
}

// The items whose attributes are exactly `atributos`, or a failure status.
struct Encontrados {
  ListaDeObjetos lista;  // every match of the search; only `exactos` count
  std::vector<SecretItem*> exactos;
  std::int32_t estado = kBien;
};

Encontrados buscarExactos(const Conexion& c, const Atributos& atributos) {
  Encontrados r;
  ErrorG error;
  Tabla tabla = tablaDe(atributos);
  r.lista.reset(secret_collection_search_sync(c.coleccion.get(), esquema(), tabla.get(), SECRET_SEARCH_ALL,
                                              nullptr, error.dir()));
  if (error) {
    r.estado = estadoDe(error.get());
    return r;
  }
  for (GList* l = r.lista.get(); l; l = l->next) {
    auto* item = static_cast<SecretItem*>(l->data);
    if (exacto(item, atributos)) r.exactos.push_back(item);
  }
  return r;
}

}  // namespace

std::int32_t ServicioDeSecretos::buscar(const Atributos& atributos, base::BytesSecretos& secreto) {
  if (!validos(atributos)) return kParametro;
  Conexion c = conectar(coleccion_);
  if (c.estado != kBien) return c.estado;
  Encontrados e = buscarExactos(c, atributos);
  if (e.estado != kBien) return e.estado;
  if (e.exactos.empty()) return kNoEncontrado;

  SecretItem* item = e.exactos.front();
  if (secret_item_get_locked(item)) return kBloqueado;
  ErrorG error;
  if (!secret_item_load_secret_sync(item, nullptr, error.dir())) return estadoDe(error.get());
  Valor valor(secret_item_get_secret(item));
  if (!valor) return kFalloDelServicio;
  gsize largo = 0;
  const gchar* datos = secret_value_get(valor.get(), &largo);
  const auto* desde = reinterpret_cast<const std::uint8_t*>(datos);
  secreto.assign(desde, desde + largo);
  return kBien;
}

std::int32_t ServicioDeSecretos::anadir(const Atributos& atributos, const std::string& etiqueta,
                                        base::VistaDeBytes secreto) {
  if (!validos(atributos)) return kParametro;
  Conexion c = conectar(coleccion_);
  if (c.estado != kBien) return c.estado;

  const char* datos = secreto.empty() ? "" : reinterpret_cast<const char*>(secreto.data());
  Valor valor(secret_value_new(datos, static_cast<gssize>(secreto.size()), "application/octet-stream"));
  Tabla tabla = tablaDe(atributos);
  ErrorG error;
  Objeto<SecretItem> item(secret_item_create_sync(c.coleccion.get(), esquema(), tabla.get(), etiqueta.c_str(),
                                                  valor.get(), SECRET_ITEM_CREATE_NONE, nullptr, error.dir()));
  if (item) return kBien;
  const std::int32_t estado = estadoDe(error.get());
  // The collection went away under us.
  return estado == kNoEncontrado ? kSinServicio : estado;
}

std::int32_t ServicioDeSecretos::borrar(const Atributos& atributos) {
  if (!validos(atributos)) return kParametro;
  Conexion c = conectar(coleccion_);
  if (c.estado != kBien) return c.estado;
  Encontrados e = buscarExactos(c, atributos);
  if (e.estado != kBien) return e.estado;
  if (e.exactos.empty()) return kNoEncontrado;

  for (SecretItem* item : e.exactos) {
    ErrorG error;
    if (secret_item_delete_sync(item, nullptr, error.dir())) continue;
    const std::int32_t estado = estadoDe(error.get());
    if (estado != kNoEncontrado) return estado;  // one already gone is as good as deleted
  }
  return kBien;
}

std::shared_ptr<Secretos> delSistema() { return std::make_shared<ServicioDeSecretos>(); }

}  // namespace plataforma::secretos
