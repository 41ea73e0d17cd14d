#pragma once

class QComboBox;

// Fills industry lists for the register's windows.
class clsFormOperate
{
public:
    // Appends every industry name in industry order (so list index i is
    // industry i + 1) and leaves the list with no selection. It does not clear
    // the list first.
    void Set_Gyou(QComboBox *combo);
};
