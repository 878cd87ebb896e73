// The objects the autoplay bot taps by path are where it looks for them in the shipped scenes.
#include <gtest/gtest.h>

#include "tests/support/scene_lookup_check.h"

namespace {

TEST(AutoplayLookups, EveryObjectTheBotLooksUpIsInItsScene) { test_support::ExpectRecordedLookupsResolve("/app/"); }

}  // namespace
