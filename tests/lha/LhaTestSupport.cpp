#include "tests/lha/LhaTestSupport.h"

#include "lha/Crc16.h"
#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace krm::lha::testing {

QByteArray sampleText(int bytes, std::uint32_t seed)
{
    std::mt19937 random(seed);
    const QStringList parts { QStringLiteral("加工帳"), QStringLiteral("圧接"), QStringLiteral("ＳＤ３４５"),
        QStringLiteral("柱"), QStringLiteral("梁"), QStringLiteral("基礎"), QStringLiteral("スラブ"),
        QStringLiteral("定尺") };
    QByteArray text;
    int line = 1;
    while (text.size() < bytes) {
        const QString row = QStringLiteral("%1,%2,D%3,%4,%5本,%6mm\r\n")
                                .arg(line++)
                                .arg(parts.at(int(random() % parts.size())))
                                .arg(10 + 3 * int(random() % 8))
                                .arg(parts.at(int(random() % parts.size())))
                                .arg(random() % 40)
                                .arg(1000 + random() % 11000);
        text += *cp932::encode(row);
    }
    text.truncate(bytes);
    return text;
}

QByteArray randomBytes(int bytes, std::uint32_t seed)
{
    std::mt19937 random(seed);
    QByteArray data(bytes, '\0');
    for (char& byte : data)
        byte = char(random() & 0xFF);
    return data;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(bytes.size(), file.write(bytes));
    if (modified.isValid()) {
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

std::map<QByteArray, QByteArray> folderContents(const QString& folder)
{
    std::map<QByteArray, QByteArray> contents;
    const QByteArray root = QFile::encodeName(folder);
    DIR* dir = opendir(root.constData());
    if (!dir) {
        ADD_FAILURE() << "cannot list " << folder.toStdString();
        return contents;
    }
    while (dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        std::ifstream in((root + '/' + name).toStdString(), std::ios::binary);
        if (!in)
            continue;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        contents[name] = QByteArray::fromStdString(bytes);
    }
    closedir(dir);
    return contents;
}

QList<QByteArray> treeListing(const QString& folder)
{
    QList<QByteArray> entries;
    const QByteArray root = QFile::encodeName(folder);
    QList<QByteArray> pending { QByteArray() };
    while (!pending.isEmpty()) {
        const QByteArray relative = pending.takeFirst();
        DIR* dir = opendir((root + relative).constData());
        if (!dir)
            continue;
        while (dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            entries << relative + '/' + name;
            if (entry->d_type == DT_DIR)
                pending << relative + '/' + name;
        }
        closedir(dir);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void removeTreeContents(const QString& folder)
{
    const QByteArray root = QFile::encodeName(folder);
    const QList<QByteArray> entries = treeListing(folder);
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const QByteArray path = root + *entry;
        if (::unlink(path.constData()) != 0)
            ::rmdir(path.constData());
    }
}

ToolRun runTool(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = process.readAll();
        return run;
    }
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

namespace {

void put16(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    qToLittleEndian<quint16>(quint16(value), bytes.data() + at);
}

void put32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

} // namespace

QByteArray level0Member(const QByteArray& name, const QByteArray& data, const QByteArray& method)
{
    QByteArray body(20 + name.size(), '\0');
    body.replace(0, 5, method);
    put32(body, 5, std::uint32_t(data.size()));
    put32(body, 9, std::uint32_t(data.size()));
    put32(body, 13, 0x52d35000); // a DOS date and time in 2021
    body[17] = 0x20;
    body[18] = 0;
    body[19] = char(name.size());
    body.replace(20, name.size(), name);
    QByteArray crc(2, '\0');
    put16(crc, 0, Crc16::of(data.constData(), std::size_t(data.size())));
    body += crc;
    std::uint8_t sum = 0;
    for (char c : body)
        sum = std::uint8_t(sum + std::uint8_t(c));
    QByteArray member;
    member += char(body.size());
    member += char(sum);
    return member + body + data;
}

QByteArray level2Member(
    const std::vector<Extended>& extended, const QByteArray& data, const QByteArray& method, char system)
{
    QByteArray header(26, '\0');
    header.replace(2, 5, method);
    put32(header, 7, std::uint32_t(data.size()));
    put32(header, 11, std::uint32_t(data.size()));
    put32(header, 15, 1614830767); // 2021-03-04 04:06:07 UTC
    header[19] = 0x20;
    header[20] = 2;
    put16(header, 21, Crc16::of(data.constData(), std::size_t(data.size())));
    header[23] = system;
    std::vector<QByteArray> parts;
    for (const Extended& item : extended) {
        QByteArray part;
        part += char(item.type);
        part += item.data;
        parts.push_back(part);
    }
    put16(header, 24, parts.empty() ? 0 : std::uint32_t(parts.front().size() + 2));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        QByteArray next(2, '\0');
        put16(next, 0, i + 1 < parts.size() ? std::uint32_t(parts[i + 1].size() + 2) : 0);
        header += parts[i] + next;
    }
    if ((header.size() & 0xFF) == 0)
        header += '\0';
    put16(header, 0, std::uint32_t(header.size()));
    return header + data;
}

} // namespace krm::lha::testing
