// QVRESTOR: puts a project's backup set from a chosen drive back into a project of this computer.

#include "forms/ProgramMain.h"
#include "restore/RestoreWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::restore::RestoreWindow>(argc, argv, QStringLiteral("QVRESTOR"));
}
