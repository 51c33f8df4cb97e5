// Hands the program's resources to the platform layer before the first test, as TLifeApp does
// in the program, for the test programs that build its dialog or menu without a TLifeApp.
#include <gtest/gtest.h>

#include "app/resources.h"

namespace {

class TProgramResources : public ::testing::Environment {
 public:
  void SetUp() override { UseResources(ProgramResources); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TProgramResources);

}  // namespace
