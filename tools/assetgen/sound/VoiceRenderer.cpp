#include "tools/assetgen/sound/VoiceRenderer.h"

#include <espeak-ng/speak_lib.h>
#include <rubberband/RubberBandStretcher.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {
namespace {

std::vector<short>* g_sink = nullptr;  // espeak's callback carries no user pointer of ours

int collect(short* wav, int count, espeak_EVENT*) {
    if (g_sink && wav && count > 0) g_sink->insert(g_sink->end(), wav, wav + count);
    return 0;
}

}  // namespace

VoiceRenderer::VoiceRenderer() {
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        error_ = "espeak-ng could not start";
        return;
    }
    espeakRate_ = rate;
    espeak_SetSynthCallback(collect);
    ok_ = setVoice("vi");
}

VoiceRenderer::~VoiceRenderer() {
    if (ok_) espeak_Terminate();
}

bool VoiceRenderer::setVoice(const std::string& name) {
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK && espeak_SetVoiceByName("vi") != EE_OK) {
        error_ = "espeak-ng has no Vietnamese voice";
        return false;
    }
    // A flat, moderately slow delivery: the tune comes from the melody, not from speech.
    espeak_SetParameter(espeakRATE, 150, 0);
    espeak_SetParameter(espeakPITCH, name.find("+f") != std::string::npos ? 75 : 60, 0);
    espeak_SetParameter(espeakRANGE, 8, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    cache_.clear();
    pitchCache_.clear();
    return true;
}

const std::vector<float>& VoiceRenderer::spoken(const std::string& text) {
    auto it = cache_.find(text);
    if (it != cache_.end()) return it->second;
    std::vector<short> pcm;
    g_sink = &pcm;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_sink = nullptr;

    // Trim leading and trailing silence.
    size_t a = 0, b = pcm.size();
    while (a < b && std::abs(pcm[a]) < 300) ++a;
    while (b > a && std::abs(pcm[b - 1]) < 300) --b;
    std::vector<float> in(b - a);
    for (size_t i = a; i < b; ++i) in[i - a] = pcm[i] / 32768.f;

    return cache_.emplace(text, std::move(in)).first->second;
}

double VoiceRenderer::estimatePitch(const std::vector<float>& x, int rate) {
    const int frame = rate / 40, hop = rate / 40;
    const int minLag = rate / 450, maxLag = rate / 70;
    std::vector<double> found;
    for (size_t start = 0; start + frame + maxLag < x.size(); start += hop) {
        double energy = 0;
        for (int i = 0; i < frame; ++i) energy += double(x[start + i]) * x[start + i];
        if (energy < frame * 1e-4) continue;
        std::vector<double> r(static_cast<size_t>(maxLag + 2), 0.0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double acc = 0, e2 = 0;
            for (int i = 0; i < frame; ++i) {
                acc += double(x[start + i]) * x[start + i + lag];
                e2 += double(x[start + i + lag]) * x[start + i + lag];
            }
            r[static_cast<size_t>(lag)] = acc / std::sqrt(energy * e2 + 1e-12);
            best = std::max(best, r[static_cast<size_t>(lag)]);
        }
        if (best < 0.6) continue;
        // The shortest period that correlates nearly as well: multiples of it correlate too.
        for (int lag = minLag + 1; lag < maxLag; ++lag) {
            double v = r[static_cast<size_t>(lag)];
            if (v >= 0.9 * best && v >= r[static_cast<size_t>(lag - 1)] && v >= r[static_cast<size_t>(lag + 1)]) {
                found.push_back(double(rate) / lag);
                break;
            }
        }
    }
    if (found.empty()) return 0;
    std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
    return found[found.size() / 2];
}

std::vector<float> VoiceRenderer::sing(const std::vector<float>& spokenSyllable, double f0, int key, double seconds) {
    // Find where the vowel begins (the first 5 ms window at 30% of the loudest). Singers hold
    // the vowel, not the consonant: the consonant keeps its spoken length, at most 70 ms.
    const size_t win = static_cast<size_t>(espeakRate_ / 200);
    std::vector<double> rms;
    for (size_t a = 0; a + win <= spokenSyllable.size(); a += win) {
        double acc = 0;
        for (size_t i = a; i < a + win; ++i) acc += double(spokenSyllable[i]) * spokenSyllable[i];
        rms.push_back(std::sqrt(acc / double(win)));
    }
    double loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    size_t vowel = 0;
    while (vowel < rms.size() && rms[vowel] < 0.3 * loudest) ++vowel;
    vowel *= win;
    const size_t maxConsonant = static_cast<size_t>(0.07 * espeakRate_);
    size_t skip = vowel > maxConsonant ? vowel - maxConsonant : 0;
    std::vector<float> speech(spokenSyllable.begin() + static_cast<long>(skip), spokenSyllable.end());
    size_t consonant = vowel - skip;

    double target = 440.0 * std::pow(2.0, (key - 69) / 12.0);
    double pitchScale = f0 > 0 ? std::clamp(target / f0, 0.25, 4.0) : 1.0;
    // The stretcher's resampler builds a filter phase for each step of the ratio as a fraction,
    // after every reset: n/1024 keeps that table small (a third of a song's generation time went
    // there) and moves the pitch by under 2 cents.
    pitchScale = 1.0 / (std::round(1024.0 / pitchScale) / 1024.0);
    size_t outLen = static_cast<size_t>(seconds * espeakRate_);
    double timeRatio = std::clamp(double(outLen) / std::max<size_t>(speech.size(), 1), 0.2, 8.0);
    using RB = RubberBand::RubberBandStretcher;
    // A new stretcher per syllable on purpose: reset() clears the running state but keeps the
    // study pass's curves and stretch increments, so a reused one times every syllable by the
    // first one it stretched, and its stretch calculation grows with each syllable.
    RB rb(static_cast<size_t>(espeakRate_), 1, RB::OptionProcessOffline | RB::OptionFormantPreserved | RB::OptionThreadingNever,
          timeRatio, pitchScale);
    rb.setExpectedInputDuration(speech.size());
    const float* chan[1] = {speech.data()};
    rb.study(chan, speech.size(), true);
    if (consonant > 0 && consonant + win < speech.size() && consonant < outLen / 2) {
        std::map<size_t, size_t> keys = {{consonant, consonant}};
        rb.setKeyFrameMap(keys);
    }
    rb.process(chan, speech.size(), true);
    std::vector<float> out;
    std::vector<float> buf(4096);
    float* outChan[1] = {buf.data()};
    while (true) {
        int avail = rb.available();
        if (avail <= 0) break;
        size_t got = rb.retrieve(outChan, std::min<size_t>(static_cast<size_t>(avail), buf.size()));
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(got));
    }
    return out;
}

void VoiceRenderer::render(const std::vector<Syllable>& syllables, double seconds, std::vector<float>& mono) {
    // Sung at the speech rate (half the work for the stretcher), resampled once at the end.
    const double rate = espeakRate_;
    std::vector<float> low(static_cast<size_t>(std::lround(seconds * rate)), 0.f);
    // The voice speaks nearly flat, so one pitch for the whole song is steadier than a guess
    // per syllable (which can land an octave off).
    std::vector<double> estimates;
    for (const Syllable& s : syllables) {
        if (pitchCache_.count(s.text)) continue;
        double f = pitchCache_[s.text] = estimatePitch(spoken(s.text), espeakRate_);
        if (f > 0) estimates.push_back(f);
    }
    double f0 = 0;
    if (!estimates.empty()) {
        std::nth_element(estimates.begin(), estimates.begin() + estimates.size() / 2, estimates.end());
        f0 = estimates[estimates.size() / 2];
    }
    for (const Syllable& s : syllables) {
        const std::vector<float>& speech = spoken(s.text);
        if (speech.size() < 256) continue;
        std::vector<float> sung = sing(speech, f0, s.key, s.duration);
        size_t at = static_cast<size_t>(std::lround(s.start * rate));
        size_t len = std::min(sung.size(), static_cast<size_t>(s.duration * rate));
        // Every syllable at one loudness: quiet consonant-heavy ones would vanish in the mix.
        double acc = 0;
        for (size_t i = 0; i < len; ++i) acc += double(sung[i]) * sung[i];
        double rms = len ? std::sqrt(acc / double(len)) : 0.0;
        float level = rms > 1e-5 ? static_cast<float>(std::min(0.12 / rms, 8.0)) : 1.f;
        // Short fades keep the joins free of clicks.
        size_t attack = std::min<size_t>(len / 4, espeakRate_ / 200), release = std::min<size_t>(len / 3, espeakRate_ / 25);
        for (size_t i = 0; i < len && at + i < low.size(); ++i) {
            float g = 1.f;
            if (i < attack) g = float(i) / float(attack);
            if (i + release > len) g *= float(len - i) / float(release);
            low[at + i] += sung[i] * g * level;
        }
    }
    mono.assign(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.f);
    size_t done = 0;
    soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
    if (soxr_oneshot(rate, kSampleRate, 1, low.data(), low.size(), nullptr, mono.data(), mono.size(), &done, nullptr, &q,
                     nullptr))
        std::fill(mono.begin(), mono.end(), 0.f);
}

}  // namespace assetgen
