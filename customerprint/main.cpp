// HALVprt: prints the customer list and sheets of twelve address labels.

#include "customerprint/CustomerSelectionWindow.h"
#include "forms/ProgramMain.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::customerprint::CustomerSelectionWindow>(argc, argv, QStringLiteral("HALVprt"));
}
