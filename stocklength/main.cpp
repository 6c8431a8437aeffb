// Lunder: edits the table of cut-length ranges and stock lengths per bar diameter and diameter group.

#include "forms/ProgramMain.h"
#include "stocklength/LunderWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::stocklength::LunderWindow>(argc, argv, QStringLiteral("Lunder"));
}
