// The coefficient memories: the letters "p", "d" and "?", the start value
// of new memories and the reports of the allocators.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "model_tables/kxinc4.h"
#include "model_tables/kxinc7.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "model_tables/zgincf.h"
#include "vxtest.h"

namespace {

// The memories and the start value live in module-wide state that outlasts a loop step, so each
// case clears them first; the expectations of capacity 0 and of "p" finding nothing allocated
// depend on it.
void clear_memories() {
  kxinc4::reset();
  kxinc7::reset();
  psimmod2::reset();
  simres0::reset();
  zgincf::reset();
}

using memories = vxtest::fresh;

// One memory: its allocator, capacity, size, an element read as a double
// and written, and whether a new memory takes the start value.
struct mem {
  const char* name;
  std::function<void(std::string_view, int32_t, vx::fstr)> alloc;
  // Points at the module's own capacity field, so a test sees what an allocator stored there or
  // left alone.
  const int32_t* cap;
  std::function<int64_t()> size;
  std::function<double(int64_t)> get;
  std::function<void(int64_t, double)> put;
  // How a new memory starts when the flag is set: with the value as given, with the value
  // truncated toward zero, or untouched by it.
  enum { real, integer, none } fill;
};

const mem all[] = {
    {"ALLRCM", kxinc4::allrcm, &kxinc4::st.drcmem, [] { return kxinc4::st.rcmem.size(); },
     [](int64_t i) { return double(kxinc4::st.rcmem(i)); }, [](int64_t i, double v) { kxinc4::st.rcmem(i) = float(v); },
     mem::real},
    {"ALLICM", kxinc4::allicm, &kxinc4::st.dicmem, [] { return kxinc4::st.icmem.size(); },
     [](int64_t i) { return double(kxinc4::st.icmem(i)); },
     [](int64_t i, double v) { kxinc4::st.icmem(i) = int32_t(v); }, mem::integer},
    {"ALLRCMPS", psimmod2::allrcmps, &psimmod2::st.drcmemps, [] { return psimmod2::st.rcmemps.size(); },
     [](int64_t i) { return double(psimmod2::st.rcmemps(i)); },
     [](int64_t i, double v) { psimmod2::st.rcmemps(i) = float(v); }, mem::real},
    {"ALLICMPS", psimmod2::allicmps, &psimmod2::st.dicmemps, [] { return psimmod2::st.icmemps.size(); },
     [](int64_t i) { return double(psimmod2::st.icmemps(i)); },
     [](int64_t i, double v) { psimmod2::st.icmemps(i) = int32_t(v); }, mem::integer},
    {"ALLUCM", kxinc7::allucm, &kxinc7::st.ducmem, [] { return kxinc7::st.ucmem.size(); },
     [](int64_t i) { return double(kxinc7::st.ucmem(i)); }, [](int64_t i, double v) { kxinc7::st.ucmem(i) = float(v); },
     mem::none},
};

TEST_F(memories, StartValues) {
  // Truncation goes toward zero, so -2.7 gives -2 and not -3. The real column is built from float
  // literals, since an element is a float widened to double and would not equal the double 2.7.
  struct {
    float value;
    double real, integer;
  } cases[] = {{2.7f, 2.7f, 2}, {-2.7f, -2.7f, -2}, {0.0f, 0, 0}};
  for (const mem& m : all)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " " + std::to_string(c.value));
      clear_memories();
      zgincf::st.flag = 1;
      zgincf::st.value = c.value;
      m.alloc("p", 3, e);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(*m.cap, 3);
      ASSERT_EQ(m.size(), 3);
      const double want = m.fill == mem::real ? c.real : m.fill == mem::integer ? c.integer : 0.0;
      // Element 3 is the last of the three, so the fill has to reach the end of the memory.
      EXPECT_EQ(m.get(3), want) << "memories of ALLUCM are never filled";
    }
}

TEST_F(memories, AnIntegerStartValueOutOfRangeIsRefusedBeforeAnythingChanges) {
  // 1e20 lies above the 32-bit range, -3e9 lies below -2147483648, and NaN fails both comparisons
  // of the range check. Real memories and ALLUCM need no conversion to an integer and must accept
  // all three.
  for (const float value : {1e20f, -3e9f, std::numeric_limits<float>::quiet_NaN()})
    for (const mem& m : all) {
      SCOPED_TRACE(std::string(m.name) + " " + std::to_string(value));
      clear_memories();
      e.fill();
      zgincf::st.flag = 1;
      zgincf::st.value = value;
      m.alloc("p", 3, e);
      if (m.fill != mem::integer) {
        EXPECT_EQ(err(), "");
        continue;
      }
      EXPECT_EQ(err(), "E-Initial value outside the range of integers");
      EXPECT_EQ(m.size(), 0);
      EXPECT_NE(out().find("outside the range of integers."), std::string::npos) << out();
    }
}

TEST_F(memories, LettersKeepOrReplace) {
  for (const mem& m : all) {
    SCOPED_TRACE(m.name);
    clear_memories();
    e.fill();
    zgincf::st.flag = 1;
    zgincf::st.value = 5;
    m.alloc("p", 4, e);
    m.put(2, 9);
    // The trailing blank must not matter. The 4 elements are enough for 3, so the call returns
    // before it stores a capacity or touches an element.
    m.alloc("? ", 3, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(*m.cap, 4) << "\"?\" with room: unchanged";
    EXPECT_EQ(m.size(), 4);
    EXPECT_EQ(m.get(2), 9);

    // 4 elements are too few for 6, so the memory is freed and made anew: the 9 in element 2 gives
    // way to the start value 5, or to 0 in ALLUCM.
    m.alloc("?", 6, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(*m.cap, 6);
    EXPECT_EQ(m.size(), 6);
    EXPECT_EQ(m.get(2), m.fill == mem::none ? 0 : 5) << "old values gone";

    m.put(1, 9);
    m.alloc("d", 2, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(*m.cap, 2) << "\"d\" may shrink";
    EXPECT_EQ(m.size(), 2);
    EXPECT_NE(m.get(1), 9);

    // "p" does not free first, so the 2 elements left by "d" make it fail although the size asked
    // for is the same.
    m.alloc("p", 2, e);
    EXPECT_EQ(err(), "E-Insufficient memory") << "\"p\" on an allocated memory";
  }
}

TEST_F(memories, EmptyMemoryAndRefusals) {
  for (const mem& m : all) {
    SCOPED_TRACE(m.name);
    clear_memories();
    e.fill();
    m.alloc("d", 5, e);
    EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
    EXPECT_EQ(*m.cap, 0) << "capacity unchanged";

    e.fill();
    // A size of 0 still allocates, so the second "?" finds 0 elements enough and returns at once.
    m.alloc("?", 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(*m.cap, 0);
    EXPECT_EQ(m.size(), 0);
    m.alloc("?", 0, e);
    EXPECT_EQ(m.size(), 0);

    // Letters are matched exactly: a capital or a longer word is refused before the capacity could
    // become 7.
    for (std::string_view a : {"x", "P", "dnc"}) {
      e.fill();
      m.alloc(a, 7, e);
      EXPECT_EQ(err(), "E-Unexpected ACTION") << a;
      EXPECT_EQ(*m.cap, 0) << "left as it was";
    }
  }
}

TEST_F(memories, ExtrapolationBuffersAndResults) {
  kxinc7::allucmextrap(3, e);
  simres0::allsmr(5, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc7::st.ducmemudx, 3);
  for (auto* a : {&kxinc7::st.ucmemud5, &kxinc7::st.ucmemud6, &kxinc7::st.ucmemud7, &kxinc7::st.ucmemextrap})
    EXPECT_EQ(a->size(), 3);
  EXPECT_FALSE(kxinc7::st.ucmemud8.allocated());
  EXPECT_EQ(simres0::st.dsmres, 5);
  EXPECT_EQ(simres0::st.simres.size(), 5);

  simres0::allsmr(6, e);
  EXPECT_EQ(err(), "E-Insufficient memory") << "the driver frees it first";
  e.fill();
  // Even a smaller size is refused while the buffers of the first call are still allocated.
  kxinc7::allucmextrap(2, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
}

}  // namespace
