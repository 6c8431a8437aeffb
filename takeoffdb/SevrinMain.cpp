// Sevrin: copies the chosen one of six specification sets into the current project's takeoff database.

#include "forms/ProgramMain.h"
#include "takeoffdb/SevrinWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::takeoffdb::SevrinWindow>(argc, argv, QStringLiteral("Sevrin"));
}
