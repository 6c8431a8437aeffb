// QVgoasan: backs up the marked projects and wipes them clean, so that their numbers can be used again.

#include "forms/ProgramMain.h"
#include "reset/ResetWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::reset::ResetWindow>(argc, argv, QStringLiteral("QVgoasan"));
}
