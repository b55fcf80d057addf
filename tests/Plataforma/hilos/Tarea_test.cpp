/*
 * Exercises tasks whose steps run on a BuclePrincipal driven by the test's own thread. Launching
 * only queues the first step; correrHastaVaciarse then runs it and waits out its sleeps, and a
 * sleep's callback learns through its bool whether it was cancelled. The callbacks write to locals
 * by reference, so the loop is drained before those are checked.
 */
#include "Plataforma/hilos/Tarea.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using plataforma::hilos::BuclePrincipal;
using plataforma::tiempo::RelojContinuo;
using plataforma::hilos::Tarea;

TEST(Tarea, TheFirstStepIsPostedNotRunInPlace) {
  BuclePrincipal bucle;
  bool corrio = false;
  auto tarea = Tarea::lanzar(bucle, [&](const std::shared_ptr<Tarea>&) { corrio = true; });
  EXPECT_FALSE(corrio);
  EXPECT_EQ(bucle.tareas().size(), 1u);
  // Gives up the test's own reference, so something else has to keep the task alive until its step
  // runs.
  tarea.reset();
  bucle.correrHastaVaciarse();
  EXPECT_TRUE(corrio);
  EXPECT_TRUE(bucle.tareas().empty());  // nothing holds it once its steps are done
}

TEST(Tarea, SleepsOnTheContinuousClock) {
  BuclePrincipal bucle;
  std::optional<bool> cancelado;
  RelojContinuo::duration dormido{};
  Tarea::lanzar(bucle, [&](const std::shared_ptr<Tarea>& tarea) {
    const auto inicio = RelojContinuo::now();
    // inicio is copied because the step returns, and its local dies, before the callback runs.
    tarea->dormir(120ms, [&, inicio](bool c) {
      cancelado = c;
      dormido = RelojContinuo::now() - inicio;
    });
  });
  bucle.correrHastaVaciarse();
  // An empty optional is not equal to false, so this also fails if the callback never ran.
  EXPECT_EQ(cancelado, false);
  EXPECT_GE(dormido, 120ms);
}

TEST(Tarea, CancellingWakesTheSleepAtOnce) {
  BuclePrincipal bucle;
  std::optional<bool> cancelado;
  const auto inicio = RelojContinuo::now();
  auto tarea = Tarea::lanzar(bucle, [&](const std::shared_ptr<Tarea>& t) {
    t->dormir(600s, [&](bool c) { cancelado = c; });
  });
  std::thread otro([tarea] {
    std::this_thread::sleep_for(50ms);
    tarea->cancelar();
  });
  bucle.correrHastaVaciarse();
  otro.join();
  EXPECT_EQ(cancelado, true);
  EXPECT_LT(RelojContinuo::now() - inicio, 300s);  // only a cancelled sleep ends this soon
  EXPECT_TRUE(tarea->cancelada());
}

TEST(Tarea, ASleepAfterCancellingEndsAtOnceAndWakesOnlyOnce) {
  BuclePrincipal bucle;
  int despertares = 0;
  std::optional<bool> cancelado;
  auto tarea = Tarea::lanzar(bucle, [&](const std::shared_ptr<Tarea>& t) {
    t->cancelar();
    t->cancelar();
    t->dormir(600s, [&](bool c) {
      ++despertares;
      cancelado = c;
    });
  });
  const auto inicio = RelojContinuo::now();
  bucle.correrHastaVaciarse();
  // Two cancels came before the sleep, yet it ends just once.
  EXPECT_EQ(despertares, 1);
  EXPECT_EQ(cancelado, true);
  EXPECT_LT(RelojContinuo::now() - inicio, 300s);  // only a cancelled sleep ends this soon
}

TEST(Tarea, ACancelAfterTheSleepEndedChangesNothing) {
  BuclePrincipal bucle;
  int despertares = 0;
  auto tarea = Tarea::lanzar(bucle, [&](const std::shared_ptr<Tarea>& t) {
    t->dormir(1ms, [&](bool c) {
      ++despertares;
      EXPECT_FALSE(c);
    });
  });
  bucle.correrHastaVaciarse();
  tarea->cancelar();
  // A second drain lets any wake queued by the late cancel run, so that the count would show it.
  bucle.correrHastaVaciarse();
  EXPECT_EQ(despertares, 1);
}

}  // namespace
