#pragma once
#include <QString>
#include <optional>

// A registered stock found by its code in the stored query VewData.
namespace RegisteredStock {

struct Stock
{
    QString scode;
    QString name;
};

// The first row of VewData with this code, or with the code the register
// holds for it in another case or width; nothing when the code is not
// registered or the read fails (*failed tells the two apart).
std::optional<Stock> byCode(const QString &code, bool *failed = nullptr);

} // namespace RegisteredStock
