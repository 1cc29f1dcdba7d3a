#pragma once

// The reader's pictures scaled and said on a thread of their own, so that its decoder goes on to
// the next picture while the last is scaled and written: scaled to a phone clip's shown size and
// said one at a time, a portrait 4K HEVC clip at 10 bits came out at 63 pictures a second on eight
// cores with four decoder threads, where its decoder alone made 95.

#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaPictureWire.h"

#include <QRectF>
#include <QSize>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

class PictureSender {
public:
    // Pictures scaled to fit `box` on `threads` and said to `out` as records: of each, only the
    // part `band` takes (MediaPictureWire::bandPixels), at the scale the whole would take.
    PictureSender(std::FILE* out, QSize box, int threads, QRectF band = kWholeStoredPicture);
    ~PictureSender();
    PictureSender(const PictureSender&) = delete;
    PictureSender& operator=(const PictureSender&) = delete;

    // Takes a reference to `frame`, waiting while the picture before it is still to be scaled. False
    // once a picture could not be scaled or said: nothing more is said then.
    bool give(const AVFrame* frame, double seconds, const MediaDamage& damage);
    // Waits until every picture given is said, and ends the thread; false as give. Whatever the
    // reader says after it comes after them.
    bool finish();

private:
    struct Given {
        MediaFFmpeg::FramePtr frame;
        double seconds = 0;
        MediaDamage damage;
    };
    void run(std::stop_token stop);

    std::FILE* m_out;
    QSize m_box;
    int m_threads;
    QRectF m_band;
    std::mutex m_lock;
    std::condition_variable_any m_changed;
    std::deque<Given> m_waiting;  // under `m_lock`, as the two below
    bool m_busy = false;          // a picture taken from `m_waiting` is being said
    bool m_failed = false;
    std::jthread m_thread;        // last: stopped and joined before the rest goes
};
