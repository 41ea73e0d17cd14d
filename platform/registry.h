#pragma once
#include <QString>
#include <optional>

// The machine registry, read only. Its stand-in is the text file
// registry.ini in the program's settings folder: one section per key path,
// root included, one entry per value, in the layout of an exported key:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Netscape\Netscape Navigator]
//   "CurrentVersion"="4.7"
//   "Flags"=dword:0000001f
//
// A quoted value is text (REG_SZ, with \\ and \" escaped), dword: a 32-bit
// number (REG_DWORD), hex: or hex(n): bytes of another type; an unquoted
// value is text as written. Key paths and value names compare without regard
// to case, as the registry's do. A key or value that the file lacks, or a file
// that cannot be read, is "missing".
namespace Registry {

enum Root : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
};

enum ValueType { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4, REG_OTHER = -1 };

struct Value
{
    ValueType type = REG_NONE;
    QString text;     // REG_SZ
    quint32 dword = 0; // REG_DWORD
};

// "HKEY_LOCAL_MACHINE" for its handle; empty for an unknown root.
QString rootName(quint32 root);
// registry.ini beside the program's settings file.
QString filePath(const QString &program);
// True when the key exists.
bool keyExists(const QString &program, quint32 root, const QString &keyPath);
// The value, or nothing when the key or the value is missing.
std::optional<Value> queryValue(const QString &program, quint32 root, const QString &keyPath,
                                const QString &valueName);

}
