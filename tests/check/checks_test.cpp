#include "checks.h"
#include <gtest/gtest.h>
TEST(Check, Placeholder) {}
