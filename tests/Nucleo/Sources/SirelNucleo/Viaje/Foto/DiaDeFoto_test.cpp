/*
 * Checks a calendar day value in three respects: which year, month and day numbers make a real
 * date between 1900 and 2100, how the ordinal counts days, and how days compare and hash. The
 * ordinal test walks the whole range and uses the validity check as its filter, so a wrong month
 * length shows up there as well.
 */
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>

namespace sirel {
namespace {

TEST(DiaDeFotoReal, RealGregorianDaysFrom1900To2100) {
  const struct {
    const char* nombre;
    std::int64_t anio, mes, dia;
    bool real;
  } casos[] = {
      {"leap day of 2024", 2024, 2, 29, true},
      {"leap day of 2000 (divisible by 400)", 2000, 2, 29, true},
      {"no leap day in 2023", 2023, 2, 29, false},
      {"no leap day in 2100 (by 100, not 400)", 2100, 2, 29, false},
      {"no leap day in 1900", 1900, 2, 29, false},
      {"28 February 2023", 2023, 2, 28, true},
      {"first day of the range", 1900, 1, 1, true},
      {"last day of the range", 2100, 12, 31, true},
      {"before the range", 1899, 12, 31, false},
      {"after the range", 2101, 1, 1, false},
      {"month 13", 2025, 13, 1, false},
      {"month 0", 2025, 0, 1, false},
      {"31 April", 2025, 4, 31, false},
      {"30 April", 2025, 4, 30, true},
      {"day 0", 2025, 1, 0, false},
      {"day 32", 2025, 1, 32, false},
      {"negative month", 2025, -1, 1, false},
  };
  // Where a day comes back it must hold the numbers given; out-of-range input is refused, not
  // carried over into the next month or year.
  for (const auto& c : casos) {
    const auto dia = DiaDeFoto::real(c.anio, c.mes, c.dia);
    EXPECT_EQ(dia.has_value(), c.real) << c.nombre;
    if (dia) {
      EXPECT_EQ(*dia, (DiaDeFoto{c.anio, c.mes, c.dia})) << c.nombre;
    }
  }
}

TEST(DiaDeFotoOrdinal, DifferencesCountDays) {
  const auto diferencia = [](DiaDeFoto a, DiaDeFoto b) { return b.ordinal() - a.ordinal(); };
  EXPECT_EQ(diferencia({2024, 2, 28}, {2024, 3, 1}), 2);  // across the leap day
  EXPECT_EQ(diferencia({2023, 2, 28}, {2023, 3, 1}), 1);
  EXPECT_EQ(diferencia({2024, 12, 31}, {2025, 1, 1}), 1);  // across a year end
  EXPECT_EQ(diferencia({2024, 1, 1}, {2025, 1, 1}), 366);
  // The range has 201 years, 49 of them leap years (1904 to 2096, with 2000 but without 1900 and
  // 2100). That is 201 * 365 + 49 = 73414 days, hence 73413 from the first to the last.
  EXPECT_EQ(diferencia({1900, 1, 1}, {2100, 12, 31}), 73413);

  // Every real day of the range is one after the day before it.
  std::optional<DiaDeFoto> anterior;
  for (std::int64_t anio = 1900; anio <= 2100; ++anio)
    for (std::int64_t mes = 1; mes <= 12; ++mes)
      for (std::int64_t dia = 1; dia <= 31; ++dia) {
        const auto hoy = DiaDeFoto::real(anio, mes, dia);
        // The loop tries 31 days in every month, so dates such as 31 April are passed over here
        // and the previous real day is kept for the next comparison.
        if (!hoy) continue;
        if (anterior) {
          ASSERT_EQ(hoy->ordinal() - anterior->ordinal(), 1) << anio << "-" << mes << "-" << dia;
        }
        anterior = hoy;
      }
}

TEST(DiaDeFotoOrden, ByYearThenMonthThenDay) {
  EXPECT_LT((DiaDeFoto{2024, 12, 31}), (DiaDeFoto{2025, 1, 1}));
  EXPECT_LT((DiaDeFoto{2025, 1, 9}), (DiaDeFoto{2025, 1, 10}));
  EXPECT_LT((DiaDeFoto{2025, 1, 31}), (DiaDeFoto{2025, 2, 1}));
  EXPECT_GE((DiaDeFoto{2025, 1, 10}), (DiaDeFoto{2025, 1, 10}));
  // Month and day swapped must not be equal, nor may their hashes agree below; a hash that merely
  // added the parts would give 10 + 1 and 1 + 10 the same value.
  EXPECT_NE((DiaDeFoto{2025, 1, 10}), (DiaDeFoto{2025, 10, 1}));

  const std::unordered_set<DiaDeFoto> dias = {{2025, 1, 10}, {2025, 10, 1}, {2025, 1, 10}};
  EXPECT_EQ(dias.size(), 2u);
  EXPECT_NE(std::hash<DiaDeFoto>{}({2025, 1, 10}), std::hash<DiaDeFoto>{}({2025, 10, 1}));
}

}  // namespace
}  // namespace sirel
