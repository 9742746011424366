#pragma once
// The picture of a library file in the add-component browser: the file is
// read into a fresh preview document, as a project would hold it (objects in
// their component, the visible pins of gate A of a multi-gate symbol), and
// painted as the preview shows documents (page colour and objects only).
#include "model/document.h"
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

struct library_picture {
    std::unique_ptr<myDocument> doc;     // the preview document holding what was read
    myComponent *component = nullptr;    // the file's component; nullptr when the read failed
    QImage image;                        // null when the read failed
    bool ok() const { return component != nullptr; }
};

// Reads path (a symbol file when schematic, else a footprint file) and paints
// it into an image of size. The reader's messages go to the current reporter.
library_picture picture_library_file(const QString &path, bool schematic, const QSize &size);
