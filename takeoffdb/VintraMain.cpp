// Vintra: upgrades the takeoff template of its data folder to the newer layout, keeping a copy of the old one.

#include "forms/ProgramMain.h"
#include "takeoffdb/VintraWindow.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::takeoffdb::VintraWindow>(argc, argv, QStringLiteral("Vintra"));
}
