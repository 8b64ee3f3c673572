#include "live_evaluation.h"

#include "ui/core_texts.h"

#include "core/checks/drawn_footprint.h"
#include "core/checks/entry_checks.h"
#include "core/checks/kicad_export.h"
#include "core/checks/kicad_findings.h"
#include "core/model/family_footprints.h"
#include "core/record/entry_values.h"
#include "core/record/run_error.h"

#include <exception>

namespace ferrolay::ui {

namespace {

struct Abandoned {};

// Watches the run's bytes go by and gives up at the next block once a newer
// request has come in: the largest grid takes long enough to matter.
class AbandonWhenStale : public Output {
public:
    AbandonWhenStale(const std::atomic<std::uint64_t>& latest, std::uint64_t serial)
        : latest_(latest), serial_(serial)
    {
    }
    void write(std::string_view) override
    {
        if (latest_.load(std::memory_order_relaxed) != serial_)
            throw Abandoned{};
    }

private:
    const std::atomic<std::uint64_t>& latest_;
    std::uint64_t serial_;
};

} // namespace

LiveEvaluation::LiveEvaluation(QObject* parent) : QObject(parent)
{
    worker_ = std::thread([this] { work(); });
}

LiveEvaluation::~LiveEvaluation()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        holding_ = false;
        pending_.reset();
    }
    ++latest_; // abandons the evaluation under way
    wake_.notify_all();
    worker_.join();
}

std::uint64_t LiveEvaluation::request(const FootprintState& state, const EntryTexts& entries,
                                      const CheckLimits& limits,
                                      const std::optional<PartDescription>& part)
{
    std::uint64_t serial;
    {
        std::lock_guard lock(mutex_);
        serial = ++latest_;
        pending_ = Request{serial, state, entries, limits, kicad_, part};
    }
    wake_.notify_all();
    return serial;
}

void LiveEvaluation::setKicadChoices(const KicadChoices& choices)
{
    std::lock_guard lock(mutex_);
    kicad_ = choices;
}

void LiveEvaluation::hold()
{
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void LiveEvaluation::release()
{
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    wake_.notify_all();
}

void LiveEvaluation::work()
{
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || pending_; });
            if (stopping_)
                return;
            r = std::move(*pending_);
            pending_.reset();
        }
        std::optional<LiveResult> result;
        try {
            result = evaluate(r);
        } catch (const Abandoned&) {
            continue;
        } catch (const std::exception& e) {
            // Out of memory, say: the window lives on and says so.
            result = LiveResult{};
            result->serial = r.serial;
            result->failure = e.what();
        }
        {
            std::unique_lock lock(mutex_);
            if (holding_) {
                held_ = r.serial;
                wake_.wait(lock, [&] { return stopping_ || !holding_; });
                held_ = 0;
            }
            if (stopping_)
                return;
        }
        if (result->serial == latest_.load())
            deliver(std::move(*result));
    }
}

LiveResult LiveEvaluation::evaluate(const Request& r) const
{
    LiveResult out;
    out.serial = r.serial;
    AbandonWhenStale watch(latest_, r.serial);
    try {
        // A part of figures has its Tango file written from the footprint
        // the export writes.
        std::optional<LibraryFootprint> model;
        if (r.part)
            model = footprintOf(*r.part, r.kicad);
        DrawnFootprint d = model ? drawFootprint(*model, r.limits, &watch)
                                 : drawFootprint(r.state, r.entries, r.limits, &watch);
        out.findings = std::move(d.findings);
        out.drawing = std::make_shared<Drawing>(std::move(d.drawing));
    } catch (const RunError& e) {
        out.failure = errorText(e).toStdString();
        // What the entries were read as is worth telling beside the failure;
        // a part of figures has no entries of its own.
        if (!r.part)
            out.findings = entryFindings(r.state, r.entries);
    }
    if (latest_.load() != r.serial)
        throw Abandoned{};
    try {
        // The export's own checks, so that each warning can say which file
        // it is about.
        const EntryValues read = readEntries(r.state, r.entries);
        KicadExport kicad = r.part
            ? prepareKicadExport(*r.part, r.state, read, r.limits, r.kicad, true)
            : prepareKicadExport(r.state, read, r.limits, r.kicad);
        const LandPattern& model = kicad.model.pattern;
        out.kicadFindings = std::move(kicad.findings);
        // The Tango picture has the same pads: they are found in it by name.
        for (const Finding& f : out.kicadFindings) {
            std::vector<std::uint32_t> inPicture;
            for (std::uint32_t k : f.pads) {
                // The exposed pad is checked as the pad after the leads.
                const std::string_view name = k < model.pads.size() ? model.pads[k].name()
                    : model.exposedPad                              ? model.exposedPad->name
                                                                    : std::string_view();
                if (name.empty())
                    continue;
                const std::size_t n = out.drawing ? out.drawing->pads.size() : 0;
                for (std::size_t i = 0; i < n; ++i)
                    if (out.drawing->pads[i].name() == name) {
                        inPicture.push_back(static_cast<std::uint32_t>(i));
                        break;
                    }
            }
            out.kicadPadsInDrawing.push_back(std::move(inPicture));
        }
        out.kicad = std::make_shared<const KicadPicture>(kicadPicture(std::move(kicad.model)));
        markRoundingOnly(out.findings, out.kicadFindings);
    } catch (const RunError& e) {
        out.kicadFailure = errorText(e).toStdString();
    }
    return out;
}

void LiveEvaluation::deliver(LiveResult result)
{
    // Queued to this object's thread; dropped there too if a newer request
    // came in meanwhile, and with the object if it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, r = std::move(result)] {
            if (r.serial == latest_.load())
                emit evaluated(r);
        },
        Qt::QueuedConnection);
}

QString tangoFileHeading() { return LiveEvaluation::tr("Arquivo Tango"); }

QString kicadFileHeading() { return LiveEvaluation::tr("Footprint KiCad"); }

QString findingsByFile(const LiveResult& r)
{
    const auto lines = [](const QString& heading, const std::vector<Finding>& findings,
                          const std::string& failure) {
        QStringList out{heading + QLatin1Char(':')};
        if (!failure.empty())
            out << LiveEvaluation::tr("• Não seria gerado: %1")
                       .arg(QString::fromStdString(failure));
        for (const Finding& f : findings)
            out << QStringLiteral("• ") + coreText(f.message);
        if (findings.empty() && failure.empty())
            out << LiveEvaluation::tr("• Nenhum aviso.");
        return out.join(QLatin1Char('\n'));
    };
    return lines(tangoFileHeading(), r.findings, r.failure) + QStringLiteral("\n\n")
        + lines(kicadFileHeading(), r.kicadFindings, r.kicadFailure);
}

} // namespace ferrolay::ui
