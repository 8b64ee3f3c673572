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

constexpr const char* kNotRegular = "não é um arquivo comum";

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
std::string unreadableCause(const std::string& file, bool& tooLarge)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : describeErrno(errno);
    if (S_ISDIR(st.st_mode))
        return describeErrno(EISDIR);
    if (!S_ISREG(st.st_mode))
        return kNotRegular;
    if (st.st_size > kLargestStore) {
        tooLarge = true;
        return "o arquivo tem " + sizeText(st.st_size)
            + ", e um arquivo de configurações passa de 1 MB só por engano";
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return describeErrno(errno);
    ::close(fd);
    return {};
}

class QSettingsStore : public SettingsStore {
public:
    explicit QSettingsStore(const QString& iniFile) : file_(iniFile.toStdString())
    {
        if (const std::string cause = unreadableCause(file_, tooLarge_); !cause.empty()) {
            readProblem_ = "As configurações de \"" + file_ + "\" não puderam ser lidas: " + cause
                + ". Serão usados os valores padrão"
                + (tooLarge_ ? ", e ao sair o arquivo será substituído pelas configurações atuais."
                             : ".");
            // Not opened at all: a save must not replace what is there, and
            // a huge file is replaced only by a whole new store.
            if (cause == kNotRegular || tooLarge_)
                return;
        }
        settings_.emplace(iniFile, QSettings::IniFormat);
        settings_->setFallbacksEnabled(false);
        if (readProblem_.empty() && settings_->status() != QSettings::NoError)
            readProblem_ = "As configurações de \"" + file_
                + "\" não puderam ser lidas. Serão usados os valores padrão.";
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
        saveProblem_.clear();
        if (!settings_ && tooLarge_) {
            replaceTooLarge();
            return;
        }
        if (!settings_) {
            saveProblem_ = failedSave(kNotRegular);
            return;
        }
        settings_->sync();
        if (settings_->status() != QSettings::NoError)
            saveProblem_ = failedSave(saveCause());
    }

    std::string readProblem() const override { return readProblem_; }
    std::string saveProblem() const override { return saveProblem_; }

private:
    static QString path(const std::string& key)
    {
        return QStringLiteral("Settings/") + QString::fromStdString(key);
    }

    std::string failedSave(const std::string& cause) const
    {
        return "As configurações não puderam ser gravadas em \"" + file_ + "\": " + cause + ".";
    }

    // QSettings keeps the errno to itself: try the same save once more the
    // way our own files are saved, which names the cause, and write nothing.
    std::string saveCause() const
    {
        QDir().mkpath(QString::fromStdString(file_.substr(0, file_.find_last_of('/') + 1)));
        try {
            AtomicFileOutput probe(file_);
            probe.open();
        } catch (const RunError& e) {
            const std::string m = e.what();
            const auto colon = m.rfind("\": ");
            if (colon != std::string::npos) {
                std::string cause = m.substr(colon + 3);
                if (!cause.empty() && cause.back() == '.')
                    cause.pop_back();
                return cause;
            }
            return m;
        }
        return "o arquivo não pôde ser gravado";
    }

    // The settings are written whole into a new file beside the old one,
    // which is replaced only once that file is complete.
    void replaceTooLarge()
    {
        std::string name = file_ + ".XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            saveProblem_ = failedSave(describeErrno(errno));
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
                saveProblem_ = failedSave("o novo arquivo não pôde ser gravado");
                return;
            }
        }
        if (::rename(name.c_str(), file_.c_str()) != 0) {
            const int err = errno;
            ::unlink(name.c_str());
            saveProblem_ = failedSave(describeErrno(err));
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
    std::string readProblem_;
    std::string saveProblem_;
};

} // namespace

std::unique_ptr<SettingsStore> makeQSettingsStore(const std::string& iniFile)
{
    return std::make_unique<QSettingsStore>(iniFile.empty() ? userStoreFile()
                                                            : QString::fromStdString(iniFile));
}

} // namespace ferrolay
