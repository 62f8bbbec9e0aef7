// SPDX-License-Identifier: MIT
// Any byte string without NUL, "/" included, names a file: path_of_local_file_name() keeps its
// bytes, local_file_name() gives them back exactly, and readable_path() shows the name as Qt
// shows any name that is not UTF-8.
#include "expect.h"
#include "rules/local_path.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string_view::npos)
        return -1; // no file name holds one
    const QString path = path_of_local_file_name(name);
    expect(local_file_name(path) == std::optional<std::string>(name),
        "local_file_name(path_of_local_file_name(name)) == name");

    // Every path Kivo shows is absolute: Qt decodes it whole, and drops a byte order mark only at
    // the start of a text.
    const std::string absolute = '/' + std::string(name);
    expect(readable_path(path_of_local_file_name(absolute))
            == QFile::decodeName(QByteArray::fromStdString(absolute)),
        "readable_path(path_of_local_file_name(name)) == QFile::decodeName(name)");
    return 0;
}
