#pragma once
// The sample office on drive c: of a test's drive tree, as sample::makeSampleOffice() makes it, without
// building it for every test: the set-up test sample_office builds it once per CTest run into the folder that
// KRM_SAMPLE_OFFICE names, and each test copies that; a test process run on its own (no KRM_SAMPLE_OFFICE)
// builds it at its first call and copies it from then on.
//
// Like the builder it writes nothing over what is there: a file of the office that exists already fails the
// copy, with the message of the first one.

#include "tools/SampleOffice.h"

namespace krm::testing {

sample::OfficeReport copySampleOffice();

} // namespace krm::testing
