#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

// The fuzzer's bytes cut into parts at each byte 0x00 followed by 0x01 (a
// pair no text of these formats holds in a useful place).
inline QList<QByteArray> fuzzParts(const uint8_t* data, size_t size, int parts) {
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < parts - 1) {
        const qsizetype at = all.indexOf(QByteArrayView("\x00\x01", 2), from);
        if (at < 0)
            break;
        out << all.mid(from, at - from);
        from = at + 2;
    }
    out << all.mid(from);
    while (out.size() < parts)
        out << QByteArray();
    return out;
}
