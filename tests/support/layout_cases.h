#pragma once
// The four layouts of the main window, for window tests run once in each; the code names the
// case in the test's name.
#include "app/layout_choice.h"

namespace vm::test {

struct LayoutCase {
  const char* code;
  app::LayoutSize size;
};

inline constexpr LayoutCase kLayoutCases[] = {{"S", app::LayoutSize::Small},
                                              {"M", app::LayoutSize::Medium},
                                              {"MW", app::LayoutSize::MediumWide},
                                              {"L", app::LayoutSize::Large}};

}  // namespace vm::test
