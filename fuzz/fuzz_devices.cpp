// Fuzz target of device lists: each input is a devices text
// ("name;link;name;link..."), and the bytes of a symbol file whose device
// list is read (as they are and packed into a container).
#include "fuzz_support.h"
#include "io/file_format.h"

namespace {
void check_list(const device_list &d)
{
    // A list gives the parent row a footprint or child rows, never both,
    // and never a single child.
    fuzz::check(!(d.sets_parent && !d.children.isEmpty()));
    fuzz::check(d.children.size() != 1);
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    check_list(parse_devices(QString::fromUtf8(bytes)));
    const QString file = fuzz::scratch().filePath(QStringLiteral("devices.ssf"));
    for (const QByteArray &content : {bytes, encode_container(bytes)}) {
        if (!fuzz::write_bytes(file, content))
            continue;
        // A damaged file may hold several symbol elements: their lists add
        // up, so only reading without harm is checked here.
        device_list d;
        read_devices(file, d);
        for (const device_row &row : d.children)
            (void)row.footprint.size();
    }
    return 0;
}
