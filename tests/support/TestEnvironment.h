#pragma once
// What every test executable sets before it creates its QApplication: the tests' environment, unless the caller
// set it already (LANG C.UTF-8, KRM_SOURCE_DIR and KRM_BINARY_DIR of this build). Linking it also gives the leak
// checks of the sanitizer build their suppressions.

namespace krm::testing {

void setTestEnvironmentDefaults();

} // namespace krm::testing
