// Velmo: tallies the pressure-weld joints of the current project by floor, part and size pair.

#include "forms/ProgramMain.h"
#include "weldtally/TallyWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::weldtally::TallyWindow>(argc, argv, QStringLiteral("Velmo"));
}
