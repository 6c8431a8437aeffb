#pragma once
// A printed document on its way into a file: the device a printer writes the document into, every write and
// the close checked, and the file put under its name only when all of it was written. Until commitAs() the bytes
// lie under a hidden work name beside the target (ReplacingFile), so a document that could not be written
// whole (a full disk, a folder that takes no file) leaves nothing under the document's name.
//
// After a failed write the device refuses every later write; commitAs() gives the first failure. A document of
// no bytes at all is a failure too: a printer never writes an empty file.
//
// A document never takes the place of another: programs that print into one folder at the same moment may
// choose the same name, and the later one is told that the name has been taken, so that it takes another.

#include "platform/Result.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace krm {

class DocumentFile : public QIODevice {
public:
    // Open for writing from the start.
    DocumentFile();

    // Ends the writing and puts the file under hostPath, a name in the folder of the path it was opened for,
    // unless an entry already has that name: false then, nothing changed, and another name may be tried. On a
    // failure nothing is left under any name. Once true, the device is done.
    virtual Result<bool> commitAs(const QString& hostPath) = 0;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

// How a printer opens the file of a document (host path: the name it is meant to get); the programs' opener is
// openDocumentFile, tests give one that fails or waits where they want it to.
using DocumentFileOpener = std::function<std::unique_ptr<DocumentFile>(const QString& hostPath)>;

// The real file. A file that cannot be made is told by commitAs().
std::unique_ptr<DocumentFile> openDocumentFile(const QString& hostPath);

} // namespace krm
