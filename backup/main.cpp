// QVBACKUP: backs up one project's data to a chosen drive as a backup set.

#include "backup/BackupWindow.h"
#include "forms/ProgramMain.h"

int main(int argc, char** argv)
{
    return krm::runProgram<krm::backup::BackupWindow>(argc, argv, QStringLiteral("QVBACKUP"));
}
