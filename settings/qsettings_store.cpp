#include "settings/settings_store.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace ferrolay {

namespace {

class QSettingsStore : public SettingsStore {
public:
    QSettingsStore() : settings_(QSettings::UserScope, "Ferrolay", "Ferrolay") {}
    explicit QSettingsStore(const QString& iniFile) : settings_(iniFile, QSettings::IniFormat) {}

    std::string read(const std::string& key, const std::string& fallback) const override
    {
        const QVariant v = settings_.value(path(key));
        return v.isValid() ? v.toString().toStdString() : fallback;
    }

    void write(const std::string& key, const std::string& text) override
    {
        settings_.setValue(path(key), QString::fromStdString(text));
    }

    void sync() override { settings_.sync(); }

private:
    static QString path(const std::string& key)
    {
        return QStringLiteral("Settings/") + QString::fromStdString(key);
    }

    QSettings settings_;
};

} // namespace

std::unique_ptr<SettingsStore> makeQSettingsStore(const std::string& iniFile)
{
    if (iniFile.empty())
        return std::make_unique<QSettingsStore>();
    return std::make_unique<QSettingsStore>(QString::fromStdString(iniFile));
}

} // namespace ferrolay
