#include "settings/settings_store.h"

#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "core/save/output.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolay {

namespace {

// Where QSettings keeps the per-user store of this application on Unix.
QString userStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Ferrolay/Ferrolay.conf");
}

// A store of every key holds a few kilobytes. QSettings reads the whole
// file into memory, about twice over, so a larger one is not read at all.
constexpr off_t kLargestStore = 1 << 20;

std::string sizeText(off_t bytes)
{
    const double b = static_cast<double>(bytes);
    if (b >= 1e9)
        return plainNumber(b / 1e9, 1) + " GB";
    if (b >= 1e6)
        return plainNumber(b / 1e6, 1) + " MB";
    return plainNumber(b / 1e3, 1) + " kB";
}

// Why the file cannot be read as a store, or nothing. A FIFO or a device
// would block QSettings for ever, so nothing but a regular file is opened.
SettingsProblem unreadable(const std::string& file)
{
    auto because = [&](Message cause) {
        return SettingsProblem{SettingsProblem::Kind::Unreadable, file, std::move(cause), {}};
    };
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? SettingsProblem{} : because(errnoMessage(errno));
    if (S_ISDIR(st.st_mode))
        return because(errnoMessage(EISDIR));
    if (!S_ISREG(st.st_mode))
        return because(MessageId::NotRegularFile);
    if (st.st_size > kLargestStore)
        return {SettingsProblem::Kind::TooLargeToRead, file, {}, sizeText(st.st_size)};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return because(errnoMessage(errno));
    ::close(fd);
    return {};
}

class QSettingsStore : public SettingsStore {
public:
    explicit QSettingsStore(const QString& iniFile) : file_(iniFile.toStdString())
    {
        readProblem_ = unreadable(file_);
        tooLarge_ = readProblem_.kind == SettingsProblem::Kind::TooLargeToRead;
        // Not opened at all: a save must not replace what is there, and
        // a huge file is replaced only by a whole new store.
        if (readProblem_.cause == Message(MessageId::NotRegularFile) || tooLarge_)
            return;
        settings_.emplace(iniFile, QSettings::IniFormat);
        settings_->setFallbacksEnabled(false);
        if (readProblem_.empty() && settings_->status() != QSettings::NoError)
            readProblem_ = {SettingsProblem::Kind::NotUnderstood, file_, {}, {}};
    }

    std::string read(const std::string& key, const std::string& fallback) const override
    {
        if (!settings_) {
            const auto it = unsaved_.find(key);
            return it == unsaved_.end() ? fallback : it->second;
        }
        const QVariant v = settings_->value(path(key));
        if (!v.isValid())
            return fallback;
        // An unquoted comma typed into the file makes QSettings hand back a
        // list; the text was most likely one name with ", " in it.
        if (v.typeId() == QMetaType::QStringList) {
            std::vector<std::string> parts;
            for (const QString& part : v.toStringList())
                parts.push_back(part.toStdString());
            return joinedCommaParts(parts);
        }
        return v.toString().toStdString();
    }

    void write(const std::string& key, const std::string& text) override
    {
        if (!settings_)
            unsaved_[key] = text;
        else
            settings_->setValue(path(key), QString::fromStdString(text));
    }

    void sync() override
    {
        saveProblem_ = {};
        if (!settings_ && tooLarge_) {
            replaceTooLarge();
            return;
        }
        if (!settings_) {
            saveProblem_ = failedSave(MessageId::NotRegularFile);
            return;
        }
        settings_->sync();
        if (settings_->status() != QSettings::NoError)
            saveProblem_ = saveCause();
    }

    SettingsProblem readProblem() const override { return readProblem_; }
    SettingsProblem saveProblem() const override { return saveProblem_; }

private:
    static QString path(const std::string& key)
    {
        return QStringLiteral("Settings/") + QString::fromStdString(key);
    }

    SettingsProblem failedSave(Message cause) const
    {
        return {SettingsProblem::Kind::Unsaved, file_, std::move(cause), {}};
    }

    // QSettings keeps the errno to itself: try the same save once more the
    // way our own files are saved, which names the cause, and write nothing.
    SettingsProblem saveCause() const
    {
        QDir().mkpath(QString::fromStdString(file_.substr(0, file_.find_last_of('/') + 1)));
        try {
            AtomicFileOutput probe(file_);
            probe.open();
        } catch (const RunError& e) {
            // Its message names the path, then the cause.
            const Message& m = e.message();
            return failedSave(m.args.size() >= 2 ? m.args.back() : m);
        }
        return {SettingsProblem::Kind::UnsavedWithoutCause, file_, {}, {}};
    }

    // The settings are written whole into a new file beside the old one,
    // which is replaced only once that file is complete.
    void replaceTooLarge()
    {
        std::string name = file_ + ".XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            saveProblem_ = failedSave(errnoMessage(errno));
            return;
        }
        ::close(fd);
        {
            QSettings fresh(QString::fromStdString(name), QSettings::IniFormat);
            for (const auto& [key, text] : unsaved_)
                fresh.setValue(path(key), QString::fromStdString(text));
            fresh.sync();
            if (fresh.status() != QSettings::NoError) {
                ::unlink(name.c_str());
                saveProblem_ = {SettingsProblem::Kind::NewFileUnsaved, file_, {}, {}};
                return;
            }
        }
        if (::rename(name.c_str(), file_.c_str()) != 0) {
            const int err = errno;
            ::unlink(name.c_str());
            saveProblem_ = failedSave(errnoMessage(err));
            return;
        }
        tooLarge_ = false;
        settings_.emplace(QString::fromStdString(file_), QSettings::IniFormat);
        settings_->setFallbacksEnabled(false);
    }

    std::string file_;
    bool tooLarge_ = false;
    std::optional<QSettings> settings_;
    std::map<std::string, std::string> unsaved_;
    SettingsProblem readProblem_;
    SettingsProblem saveProblem_;
};

} // namespace

std::unique_ptr<SettingsStore> makeQSettingsStore(const std::string& iniFile)
{
    return std::make_unique<QSettingsStore>(iniFile.empty() ? userStoreFile()
                                                            : QString::fromStdString(iniFile));
}

} // namespace ferrolay
