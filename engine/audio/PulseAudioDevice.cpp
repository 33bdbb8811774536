/*
 * Plays the Mixer through a PulseAudio server, whose threaded main loop asks for sound as it needs
 * it. open() connects a context and then a stream, waiting for both under one time limit, and
 * hooks the device's clock into the mixer once that succeeds. From then on onWrite() runs on the
 * loop's thread, mixes straight into the server's memory and tells clock_ what was handed over.
 * onUnderflow() counts gaps there too, and frame() answers repeated ones from the app's side by
 * asking for larger buffers. Calls from outside the loop's thread take the main loop's lock while
 * it runs.
 */
#include "engine/audio/PulseAudioDevice.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr size_t kFrameBytes = 2 * sizeof(float);

// Wakes waitFor() from a callback on the loop's thread. The 0 means the signaller does not wait
// for the woken thread to acknowledge.
void signalLoop(void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

std::string serverError(pa_context* context) {
    return std::string("the sound server: ") + pa_strerror(pa_context_errno(context));
}

// The server asks for one buffer at a time and keeps kQueuedBuffers; it plays once one is in.
pa_buffer_attr bufferAttr(int frames) {
    // The server counts in bytes: 256 frames of two floats are 2048.
    const auto buffer = static_cast<uint32_t>(static_cast<size_t>(frames) * kFrameBytes);
    pa_buffer_attr attr{};
    // All bits set leaves the value to the server; fragsize only concerns recording.
    attr.maxlength = attr.fragsize = static_cast<uint32_t>(-1);
    attr.tlength = buffer * PulseAudioDevice::kQueuedBuffers;
    attr.prebuf = attr.minreq = buffer;
    return attr;
}

}  // namespace

PulseAudioDevice::PulseAudioDevice(std::shared_ptr<Mixer> mixer)
    : mixer_(std::move(mixer)), clock_(Mixer::kSampleRate) {}

// On failure returns null with the reason in `why`, and the destructor releases whatever connect()
// had built. A bufferFrames of zero or less picks the smallest size.
std::unique_ptr<PulseAudioDevice> PulseAudioDevice::open(std::shared_ptr<Mixer> mixer, int bufferFrames,
                                                         std::string& why) {
    std::unique_ptr<PulseAudioDevice> dev(new PulseAudioDevice(std::move(mixer)));
    if (!dev->connect(std::clamp(bufferFrames > 0 ? bufferFrames : kSmallestBuffer, kSmallestBuffer, kLargestBuffer),
                      why))
        return nullptr;
    // The hook holds a bare pointer to the device, so the destructor has to clear it.
    dev->mixer_->setPlaybackClock([d = dev.get()] { return d->playbackPosition(); });
    return dev;
}

// Call with the loop's lock held: the wait releases it so callbacks can run, and takes it again
// before returning. Any signal may wake it, hence the loop. Testing done() once more at the end
// lets an answer that arrives together with the timeout still count.
template <typename Done>
bool PulseAudioDevice::waitFor(Done done) {
    while (!done() && !timedOut_) pa_threaded_mainloop_wait(loop_);
    return done();
}

bool PulseAudioDevice::connect(int bufferFrames, std::string& why) {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) {
        why = "the sound server: no main loop";
        return false;
    }
    pa_threaded_mainloop_set_name(loop_, "BalladSound");
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Ballad Lane");
    if (!context_) {
        why = "the sound server: no context";
        return false;
    }
    // Set before connecting, so no state change can go by without waking the wait below.
    pa_context_set_state_callback(context_, [](pa_context*, void* loop) { signalLoop(loop); }, loop_);
    // No autospawn: a machine without a running server goes straight to SDL's device.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        why = serverError(context_);
        return false;
    }
    if (pa_threaded_mainloop_start(loop_) < 0) {
        why = "the sound server: the main loop did not start";
        return false;
    }

    // The loop's thread runs from here on, so the context and stream are only touched with the
    // lock held.
    pa_threaded_mainloop_lock(loop_);
    // A single timer covers both the context's and the stream's wait, so together they cannot take
    // longer than kConnectTimeout.
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(kConnectTimeout * PA_USEC_PER_SEC),
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            auto* d = static_cast<PulseAudioDevice*>(self);
            d->timedOut_ = true;
            signalLoop(d->loop_);
        },
        this);
    auto timeout = [this] {
        return std::string("the sound server: no answer within ") + std::to_string(int(kConnectTimeout * 1000)) + " ms";
    };
    bool ok = waitFor([this] {
        auto s = pa_context_get_state(context_);
        // Failed and terminated states end the wait as well, so a refusal is reported at once
        // instead of after the timeout.
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    });
    if (!ok || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        why = timedOut_ ? timeout() : serverError(context_);
        ok = false;
    }
    if (ok) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(Mixer::kSampleRate), 2};
        stream_ = pa_stream_new(context_, "Ballad Lane", &spec, nullptr);
        if (!stream_) {
            why = serverError(context_);
            ok = false;
        }
    }
    if (ok) {
        pa_stream_set_state_callback(stream_, [](pa_stream*, void* loop) { signalLoop(loop); }, loop_);
        // The callbacks have to be in place before the stream connects, since the server asks for
        // its first data as part of starting up.
        pa_stream_set_write_callback(
            stream_, [](pa_stream*, size_t bytes, void* self) { static_cast<PulseAudioDevice*>(self)->onWrite(bytes); },
            this);
        pa_stream_set_underflow_callback(
            stream_, [](pa_stream*, void* self) { static_cast<PulseAudioDevice*>(self)->onUnderflow(); }, this);
        bufferFrames_ = bufferFrames;
        const pa_buffer_attr attr = bufferAttr(bufferFrames);
        // Adjusting latency has the server size its sink's own buffer to ours as well.
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            why = serverError(context_);
            ok = false;
        }
    }
    if (ok) {
        ok = waitFor([this] {
            auto s = pa_stream_get_state(stream_);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        });
        if (!ok || pa_stream_get_state(stream_) != PA_STREAM_READY) {
            why = timedOut_ ? timeout() : serverError(context_);
            ok = false;
        }
    }
    if (ok) logGranted();
    // Freed on success and failure alike, while the lock still keeps the loop's thread out.
    if (timer) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    pa_threaded_mainloop_unlock(loop_);
    return ok;
}

// The server may grant other sizes than were asked, so the clock's latency comes from the granted
// queue length. Runs with the lock held after connecting, and on the loop's thread after frame()
// has changed the sizes.
void PulseAudioDevice::logGranted() {
    const pa_buffer_attr* a = pa_stream_get_buffer_attr(stream_);
    if (!a) return;
    const int request = static_cast<int>(a->minreq / kFrameBytes);
    const int queued = static_cast<int>(a->tlength / kFrameBytes);
    requestFrames_ = request;
    clock_.setLatency(queued);
    Log::info("audio: sound server device " + std::to_string(Mixer::kSampleRate) + " Hz, " + std::to_string(request) +
              " frames a request, " + std::to_string(queued) + " queued (asked " + std::to_string(bufferFrames_) + ")");
}

PulseAudioDevice::~PulseAudioDevice() {
    // Stopping joins the loop's thread, so it must be done without the lock; after it no callback
    // runs and the rest needs no locking. The stream goes before its context, and the loop they
    // both use goes last.
    if (loop_) pa_threaded_mainloop_stop(loop_);
    if (stream_) {
        if (!stopped_) pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_threaded_mainloop_free(loop_);
    // Waits for a position query still running on another thread, while clock_ still exists.
    mixer_->setPlaybackClock(nullptr);
}

void PulseAudioDevice::stop() {
    if (stopped_ || !stream_) return;
    pa_threaded_mainloop_lock(loop_);
    // With the callbacks removed under the lock, the mixer is no longer asked for frames once this
    // returns.
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    // The server drops the stream with whatever it still queues: nothing drains.
    pa_stream_disconnect(stream_);
    // Makes a second stop() and later frame() calls do nothing, and keeps the destructor from
    // disconnecting again.
    stopped_ = true;
    pa_threaded_mainloop_unlock(loop_);
}

// Doubles the buffer, say from 256 to 512 frames, once enough underruns have gathered. The count
// starts again at zero, so the new size is judged on its own gaps.
void PulseAudioDevice::frame(double) {
    if (stopped_ || underruns_.load() < kUnderrunsToGrow || bufferFrames_ >= kLargestBuffer) return;
    const int next = bufferFrames_ * 2;
    Log::warning("audio: the sound server underran with " + std::to_string(bufferFrames_) +
                 " frames a buffer; trying " + std::to_string(next));
    pa_threaded_mainloop_lock(loop_);
    underruns_ = 0;
    bufferFrames_ = next;
    const pa_buffer_attr attr = bufferAttr(next);
    pa_operation* op = pa_stream_set_buffer_attr(
        stream_, &attr, [](pa_stream*, int, void* self) { static_cast<PulseAudioDevice*>(self)->logGranted(); }, this);
    // Gives up only this reference; the request goes on and its callback still reports the granted
    // sizes.
    if (op) pa_operation_unref(op);
    pa_threaded_mainloop_unlock(loop_);
}

double PulseAudioDevice::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

double PulseAudioDevice::playbackPosition() { return clock_.position(now()); }

void PulseAudioDevice::onWrite(size_t bytes) {
    if (bytes < kFrameBytes) return;
    // Taken once, before mixing, so the time spent mixing does not shift the moment the clock
    // sees.
    const double at = now();
    ++requests_;
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        size_t n = bytes;
        if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data) break;
        // The server may offer more or less room than asked. Cutting to what is still wanted and
        // to whole frames turns 2050 bytes into 2048.
        n = std::min(n, bytes) / kFrameBytes * kFrameBytes;
        if (n == 0) {
            // Memory handed out by begin_write has to be written or cancelled before the next
            // attempt.
            pa_stream_cancel_write(stream_);
            break;
        }
        const int frames = static_cast<int>(n / kFrameBytes);
        mixer_->mix(static_cast<float*>(data), frames);
        clock_.onCallback(at, frames);
        pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= n;
    }
}

void PulseAudioDevice::onUnderflow() {
    const double at = now();
    // A negative start means no underrun yet. Gaps spread wider than kUnderrunWindow start a new
    // count, so an occasional one does not add up to a larger buffer.
    if (underrunWindowStart_ < 0 || at - underrunWindowStart_ > kUnderrunWindow) {
        underrunWindowStart_ = at;
        underruns_ = 0;
    }
    ++underruns_;
}

}  // namespace engine
