#pragma once

#include "tour_reader.h"

#include <QVariant>

#include <memory>

class QSettings;

// Every setting the program keeps between runs. A new one is a name here and a
// line in the table of settings.cpp.
enum class TSetting {
    Budget,          // 100, 1000 or 5000
    BoardSize,       // the board's columns, 3..16; the squares below are read against the board
    BoardRows,       // its rows, 3..16; 0, as a store written before rectangles, for as many as columns
    StartSquare,     // a square name of that board
    EndSquare,
    Speed,           // the slider's position, 0..1000
    ShowPath,        // the board's "Show path"
    ClosedTour,      // the "Closed tour" box of "Single tour"
    WindowGeometry,  // QWidget::saveGeometry of the main window
    MapGeometry,     // and of the results map window
    LastFolder,      // the folder of the last file saved; an existing folder
};

// The one place that reads and writes the settings, through QSettings under the
// application's organisation and name. A stored value of the wrong type or out
// of range is ignored, as is everything in a file that cannot be read: then the
// setting's default stands. A damaged file is replaced at the first change; one
// that cannot be opened is never written, and the first change says so on
// standard error. Without an organisation name (a host that is not the program
// itself) nothing is read or written.
class TSettings {
public:
    TSettings();
    ~TSettings();

    // The stored value when it can be trusted, else the default.
    QVariant Value(TSetting ASetting) const;
    int Int(TSetting ASetting) const { return Value(ASetting).toInt(); }
    bool Bool(TSetting ASetting) const { return Value(ASetting).toBool(); }
    QString String(TSetting ASetting) const { return Value(ASetting).toString(); }
    QByteArray Bytes(TSetting ASetting) const { return Value(ASetting).toByteArray(); }
    // True when a trusted value is stored.
    bool IsStored(TSetting ASetting) const;

    // Stores AValue (of the setting's type) and writes the file at once, unless
    // the setting already reads as AValue.
    void SetValue(TSetting ASetting, const QVariant& AValue);

    // The stored board: BoardSize columns by BoardRows rows, or a square of
    // BoardSize where no rows are stored. Storing a square stores no rows, as
    // the settings of a square board always read.
    TTourShape BoardShape() const;
    void SetBoardShape(int AColumns, int ARows);

    // Forgets every stored setting.
    static void Reset();

private:
    bool Trusted(TSetting ASetting, QVariant& AValue) const;

    std::unique_ptr<QSettings> FStore;  // null when settings are not kept
    bool FReadable = false;             // the file could be read
    bool FLocked = false;               // the file is there but cannot be opened
};
