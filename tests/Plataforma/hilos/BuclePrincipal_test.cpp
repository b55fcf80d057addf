#include "Plataforma/hilos/BuclePrincipal.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Plataforma/tiempo/RelojContinuo.h"

namespace {

using namespace std::chrono_literals;
using plataforma::hilos::BuclePrincipal;
using plataforma::tiempo::RelojContinuo;

TEST(RelojContinuo, ReadsTheBootTimeClock) {
  const auto arranque = [] {
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  // Between two readings of the boot-time clock itself, however long the machine takes between
  // them: the monotonic clock, which stops during a suspension, would fall behind the first.
  const auto antes = arranque();
  const auto ahora = RelojContinuo::now().time_since_epoch();
  const auto despues = arranque();
  EXPECT_GE(ahora, antes);
  EXPECT_LE(ahora, despues);
  EXPECT_LE(ahora, RelojContinuo::now().time_since_epoch());
}

TEST(BuclePrincipal, RunsPostedWorkOnItsDriverInOrder) {
  BuclePrincipal bucle;
  std::vector<int> orden;  // touched only by the driving thread
  std::vector<std::thread::id> hilos;
  std::thread otro([&] {
    for (int i = 0; i < 100; ++i) bucle.publicar([&, i] {
      orden.push_back(i);
      hilos.push_back(std::this_thread::get_id());
    });
  });
  otro.join();
  bucle.correrHastaVaciarse();
  ASSERT_EQ(orden.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(orden[i], i);
  for (auto h : hilos) EXPECT_EQ(h, std::this_thread::get_id());
}

TEST(BuclePrincipal, RunsUntilTheConditionHoldsOrItIsIdle) {
  BuclePrincipal bucle;
  int hechos = 0;
  for (int i = 0; i < 5; ++i) bucle.publicar([&] { ++hechos; });
  EXPECT_TRUE(bucle.correrHasta([&] { return hechos == 2; }));
  EXPECT_EQ(hechos, 2);
  EXPECT_FALSE(bucle.correrHasta([&] { return hechos == 10; }));  // idle after the other three
  EXPECT_EQ(hechos, 5);
  EXPECT_TRUE(bucle.correrHasta([] { return true; }));
}

TEST(BuclePrincipal, TimersFireInDeadlineOrderAndNotBefore) {
  BuclePrincipal bucle;
  std::vector<int> orden;
  const auto inicio = RelojContinuo::now();
  RelojContinuo::time_point disparo{};
  bucle.programar(inicio + 60ms, [&] {
    orden.push_back(2);
    disparo = RelojContinuo::now();
  });
  bucle.programar(inicio + 20ms, [&] { orden.push_back(1); });
  const auto anulado = bucle.programar(inicio + 40ms, [&] { orden.push_back(99); });
  EXPECT_TRUE(bucle.anular(anulado));
  EXPECT_FALSE(bucle.anular(anulado));
  bucle.publicar([&] { orden.push_back(0); });
  bucle.correrHastaVaciarse();
  EXPECT_EQ(orden, (std::vector<int>{0, 1, 2}));
  EXPECT_GE(disparo - inicio, 60ms);
}

TEST(BuclePrincipal, GivesUpAtTheLimit) {
  BuclePrincipal bucle;
  bool disparado = false;
  const auto id = bucle.programar(RelojContinuo::now() + 10s, [&] { disparado = true; });
  const auto inicio = RelojContinuo::now();
  EXPECT_FALSE(bucle.correrHasta([&] { return disparado; }, 50ms));
  const auto tardado = RelojContinuo::now() - inicio;
  EXPECT_GE(tardado, 50ms);
  // Gave up before the work due in 10 s, however slow the machine: it neither ran nor was dropped.
  EXPECT_FALSE(disparado);
  EXPECT_TRUE(bucle.anular(id));
}

TEST(BuclePrincipal, StaysBusyWhileAContinuationIsOutstanding) {
  BuclePrincipal bucle;
  bool reanudada = false;
  auto continuacion = bucle.reservar();
  std::thread otro([continuacion, &reanudada] {
    std::this_thread::sleep_for(50ms);
    continuacion.reanudar([&reanudada] { reanudada = true; });
  });
  bucle.correrHastaVaciarse();
  EXPECT_TRUE(reanudada);
  otro.join();
  EXPECT_THROW(continuacion.reanudar([] {}), std::logic_error);

  // Dropped without being resumed: the loop does not wait for it.
  { auto olvidada = bucle.reservar(); }
  bucle.correrHastaVaciarse();
}

TEST(BuclePrincipal, AContinuationDroppedOnAnotherThreadWakesTheLoop) {
  BuclePrincipal bucle;
  auto continuacion = std::make_unique<plataforma::hilos::Continuacion>(bucle.reservar());
  std::thread otro([&] {
    std::this_thread::sleep_for(30ms);
    continuacion.reset();
  });
  // Runs until nothing is left, or gives up after 120 s: a loop that missed the drop fails here
  // instead of hanging the run. The drop comes after 30 ms; half the limit is room for any load.
  const auto inicio = std::chrono::steady_clock::now();
  bucle.correrHasta([] { return false; }, 120s);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s) << "the loop kept waiting for a dropped continuation";
  otro.join();
}

}  // namespace
