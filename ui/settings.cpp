#include "settings.h"

#include "cell_input.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

struct TEntry {
    TSetting Setting;
    const char* Key;
    QVariant Default;  // its type is the setting's type
    // Whether a value of the right type can be used; ASettings gives the others.
    bool (*Valid)(const QVariant& AValue, const TSettings& ASettings);
};

// For settings where having the right type is enough.
bool AnyValue(const QVariant&, const TSettings&)
{
    return true;
}

// The outer frame of the window that AGeometry (QWidget::saveGeometry) was
// taken from: its first field after the magic number and the version.
bool StoredFrame(const QByteArray& AGeometry, QRect& AFrame)
{
    QDataStream stream(AGeometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor >> AFrame;
    return stream.status() == QDataStream::Ok && magic == 0x1D9D0CB;
}

// Geometry that a window can take, tried on a window never shown, and whose
// frame, title bar included, lies within the free area of one of the screens.
bool IsGeometry(const QVariant& AValue, const TSettings&)
{
    const QByteArray geometry = AValue.toByteArray();
    QRect frame;
    if (!StoredFrame(geometry, frame) || frame.isEmpty() || !QWidget().restoreGeometry(geometry))
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* AScreen) { return AScreen->availableGeometry().contains(frame); });
}

bool IsSide(int ASide)
{
    return ASide >= MinBoardSide && ASide <= MaxBoardSide;
}

bool IsSquare(const QVariant& AValue, const TSettings& ASettings)
{
    const QByteArray text = AValue.toString().toUtf8();
    const std::string_view name(text.constData(), static_cast<std::size_t>(text.size()));
    const TTourShape shape = ASettings.BoardShape();
    int col = 0, row = 0;
    std::string message;
    return ParseCell(name, shape.Columns, shape.Rows, col, row, message, name);
}

const std::array<TEntry, 11> Entries{{
    {TSetting::Budget, "search/budget", 100,
     [](const QVariant& AValue, const TSettings&) {
         const int budget = AValue.toInt();
         return budget == 100 || budget == 1000 || budget == 5000;
     }},
    {TSetting::BoardSize, "search/boardSize", 8,
     [](const QVariant& AValue, const TSettings&) { return IsSide(AValue.toInt()); }},
    {TSetting::BoardRows, "search/boardRows", 0,
     [](const QVariant& AValue, const TSettings&) { return AValue.toInt() == 0 || IsSide(AValue.toInt()); }},
    {TSetting::StartSquare, "search/start", QStringLiteral("A1"), IsSquare},
    {TSetting::EndSquare, "search/end", QStringLiteral("H7"), IsSquare},
    {TSetting::Speed, "search/speed", 900,
     [](const QVariant& AValue, const TSettings&) { return AValue.toInt() >= 0 && AValue.toInt() <= 1000; }},
    {TSetting::ShowPath, "board/showPath", false, AnyValue},
    {TSetting::ClosedTour, "search/closedTour", false, AnyValue},
    {TSetting::WindowGeometry, "window/geometry", QByteArray(), IsGeometry},
    {TSetting::MapGeometry, "resultsMap/geometry", QByteArray(), IsGeometry},
    {TSetting::LastFolder, "files/lastFolder", QString(),
     [](const QVariant& AValue, const TSettings&) {
         const QString folder = AValue.toString();
         return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
     }},
}};

const TEntry& EntryOf(TSetting ASetting)
{
    // Relies on a row for each TSetting, since the result is dereferenced without a test for the
    // end.
    return *std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& AEntry) { return AEntry.Setting == ASetting; });
}

// AValue as read from the file, turned into the type of ADefault; false when it
// is of another type. A settings file holds every plain value as text.
bool ConvertTo(const QVariant& ADefault, QVariant& AValue)
{
    const int type = ADefault.typeId();
    if (AValue.typeId() == type)
        return true;
    if (AValue.typeId() != QMetaType::QString)
        return false;
    const QString text = AValue.toString();
    if (type == QMetaType::Int) {
        bool ok = false;
        // "900" becomes 900; "fast" clears ok and leaves 0 in AValue, so the caller must not use
        // AValue after false.
        const int number = text.toInt(&ok);
        AValue = number;
        return ok;
    }
    // Compared exactly because QVariant's own conversion takes nearly any text as true, "yes" for
    // one.
    if (type == QMetaType::Bool && (text == QLatin1String("true") || text == QLatin1String("false"))) {
        AValue = text == QLatin1String("true");
        return true;
    }
    return false;
}

std::unique_ptr<QSettings> OpenStore()
{
    if (QCoreApplication::organizationName().isEmpty())
        return nullptr;
    return std::make_unique<QSettings>();
}

// A file that is there but cannot be opened (no permission, a folder in its
// place) may hold what the user wants back once it can be read again.
bool IsLockedAway(const QString& AFile)
{
    QFile file(AFile);
    return file.exists() && !file.open(QIODevice::ReadOnly);
}

}  // namespace

TSettings::TSettings()
    : FStore(OpenStore())
{
    FReadable = FStore && FStore->status() == QSettings::NoError;
    FLocked = FStore && IsLockedAway(FStore->fileName());
}

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
TSettings::~TSettings() = default;

bool TSettings::Trusted(TSetting ASetting, QVariant& AValue) const
{
    if (!FReadable)
        return false;
    const TEntry& entry = EntryOf(ASetting);
    AValue = FStore->value(QLatin1String(entry.Key));
    // The order matters: a missing key gives an invalid QVariant, and Valid expects the converted
    // type, as when the text "1000" has become the number 1000. On false, AValue may hold the
    // refused value.
    return AValue.isValid() && ConvertTo(entry.Default, AValue) && entry.Valid(AValue, *this);
}

QVariant TSettings::Value(TSetting ASetting) const
{
    QVariant value;
    return Trusted(ASetting, value) ? value : EntryOf(ASetting).Default;
}

bool TSettings::IsStored(TSetting ASetting) const
{
    QVariant value;
    return Trusted(ASetting, value);
}

void TSettings::SetValue(TSetting ASetting, const QVariant& AValue)
{
    // What the next start would take anyway is not written again.
    if (!FStore || Value(ASetting) == AValue)
        return;
    if (FLocked) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "quorvane: cannot read the settings file %s; the settings of this run are not kept\n",
                         qPrintable(FStore->fileName()));
        told = true;
        return;
    }
    if (!FReadable) {
        // A damaged file is replaced, not patched.
        const QString file = FStore->fileName();
        FStore.reset();
        QFile::remove(file);
        FStore = OpenStore();
        FReadable = FStore->status() == QSettings::NoError;
    }
    FStore->setValue(QLatin1String(EntryOf(ASetting).Key), AValue);
    FStore->sync();
}

TTourShape TSettings::BoardShape() const
{
    const int columns = Int(TSetting::BoardSize);
    const int rows = Int(TSetting::BoardRows);
    return {columns, rows != 0 ? rows : columns};
}

void TSettings::SetBoardShape(int AColumns, int ARows)
{
    SetValue(TSetting::BoardSize, AColumns);
    SetValue(TSetting::BoardRows, AColumns == ARows ? 0 : ARows);
}

void TSettings::Reset()
{
    // Being static, it opens a store of its own; without an organisation name there is none and
    // nothing happens.
    if (const std::unique_ptr<QSettings> store = OpenStore()) {
        store->clear();
        store->sync();
    }
}
