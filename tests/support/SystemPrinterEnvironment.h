#pragma once
// For one test whose printers are a test double's: the double's printers stand for the system's
// (KRM_SYSTEM_PRINTERS unset) and no PDF printer of the environment takes part (KRM_PDF_PRINTERS unset). A
// fixture declares it before its Printers, which reads the environment as it is built. The destructor puts
// the environment back.

#include "tests/support/ScopedEnvironment.h"

namespace krm::testing {

class SystemPrinterEnvironment {
public:
    SystemPrinterEnvironment()
    {
        m_env.unset("KRM_PDF_PRINTERS");
        m_env.unset("KRM_SYSTEM_PRINTERS");
    }

private:
    ScopedEnvironment m_env;
};

} // namespace krm::testing
