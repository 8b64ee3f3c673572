#pragma once

#include "core/checks/design_checks.h"
#include "core/model/library_footprint.h"
#include "core/model/part_description.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "core/tango/drawing.h"
#include "kicad_picture.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ferrolay::ui {

// What a run of some entries would write, and what the checks say of it.
struct LiveResult {
    std::uint64_t serial = 0;               // of the request it answers
    std::shared_ptr<const Drawing> drawing; // none when the run fails
    std::vector<Finding> findings;          // of the Tango file, in the window's unit
    std::vector<Finding> kicadFindings;     // of the KiCad footprint of the same entries,
                                            // its pads as indices into `kicad`'s copper
    // The footprint the KiCad export would write; none when it would fail.
    std::shared_ptr<const KicadPicture> kicad;
    // Each KiCad finding's pads found by name in `drawing`.
    std::vector<std::vector<std::uint32_t>> kicadPadsInDrawing;
    std::string failure;      // the run's message when it fails
    std::string kicadFailure; // the export's, when it alone fails
};

// Runs, reads back and checks the current entries on a thread of its own,
// so typing never waits for the largest grid. Only the latest request is
// answered: an older evaluation is abandoned as soon as a newer request
// arrives, and its result is never delivered. `evaluated` is emitted on
// the thread this object lives in.
class LiveEvaluation : public QObject {
    Q_OBJECT
public:
    explicit LiveEvaluation(QObject* parent = nullptr);
    ~LiveEvaluation() override;

    // Returns at once with the request's serial. The state is copied. A
    // part made from its figures (`part`) is drawn from its footprint, on
    // the family's fresh record `state`, as the window writes and prints it.
    std::uint64_t request(const FootprintState& state, const EntryTexts& entries,
                          const CheckLimits& limits = {},
                          const std::optional<PartDescription>& part = std::nullopt);
    std::uint64_t latestRequest() const { return latest_.load(); }
    // What the KiCad export would be given besides the entries (the body
    // above all), for the requests that follow.
    void setKicadChoices(const KicadChoices& choices);

    // Test hook: while holding, each finished evaluation waits before it is
    // delivered, until release(); heldSerial() tells which one waits (0 for
    // none).
    void hold();
    void release();
    std::uint64_t heldSerial() const { return held_.load(); }

signals:
    void evaluated(const ferrolay::ui::LiveResult& result);

private:
    struct Request {
        std::uint64_t serial;
        FootprintState state;
        EntryTexts entries;
        CheckLimits limits;
        KicadChoices kicad;
        std::optional<PartDescription> part;
    };

    void work();
    LiveResult evaluate(const Request& r) const;
    void deliver(LiveResult result);

    std::atomic<std::uint64_t> latest_{0};
    std::atomic<std::uint64_t> held_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_; // guarded by mutex_
    KicadChoices kicad_;             // guarded by mutex_
    bool holding_ = false;           // guarded by mutex_
    bool stopping_ = false;          // guarded by mutex_
    std::thread worker_;
};

// What the lists of findings are headed with, one for each file.
QString tangoFileHeading();
QString kicadFileHeading();

// The findings of both files as lines for a tool tip or a message box,
// each file under its heading.
QString findingsByFile(const LiveResult& r);

} // namespace ferrolay::ui
