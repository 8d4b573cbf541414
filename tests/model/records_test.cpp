#include <gtest/gtest.h>
#include "model/records.h"
TEST(Records, Placeholder) { orvale::RecordList l; EXPECT_EQ(l.findByName("a"), -1); }
