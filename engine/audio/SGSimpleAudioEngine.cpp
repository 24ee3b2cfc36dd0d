// [SECTION] sound data and the device
// [SECTION] background music
// [SECTION] effects
//
// Music is one SDL_mixer music object decoded while it plays, so its file bytes
// stay alive with it. Effects are chunks decoded whole when loaded, cached by
// full path and played on mixer channels. An effect id names one voice: the id
// maps to the channel it started on, and each channel remembers the id of its
// latest voice, so an id whose channel has since been taken by another voice (or
// has gone quiet) no longer controls anything.
#include "engine/audio/SGSimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace stage2d {

namespace {

SGSimpleAudioEngine* s_sharedEngine = nullptr;

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kInitialVoices = 16;
constexpr int kMaxVoices = 256;

int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// Volumes are 0..1. Negative values (and NaN) are not volumes: the caller keeps
// the old one.
bool clampVolume(float volume, float* result) {
  if (!(volume >= 0.0f)) return false;
  *result = volume > 1.0f ? 1.0f : volume;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] sound data and the device
// ---------------------------------------------------------------------------

struct SGSimpleAudioEngine::EffectData {
  Mix_Chunk* chunk = nullptr;  // owns its decoded samples: the file bytes are not kept
  ~EffectData() {
    if (chunk) Mix_FreeChunk(chunk);  // also silences every channel still playing it
  }
};

struct SGSimpleAudioEngine::MusicData {
  std::string fullPath;
  std::vector<unsigned char> bytes;  // read by the decoder while the track plays
  Mix_Music* music = nullptr;
  ~MusicData() {
    if (music) Mix_FreeMusic(music);  // before the bytes it reads from go away
  }
};

SGSimpleAudioEngine* SGSimpleAudioEngine::sharedEngine() {
  if (!s_sharedEngine) s_sharedEngine = new SGSimpleAudioEngine();
  return s_sharedEngine;
}

void SGSimpleAudioEngine::end() {
  delete s_sharedEngine;
  s_sharedEngine = nullptr;
}

SGSimpleAudioEngine::SGSimpleAudioEngine() = default;

// Sounds go before the device: freeing a chunk or a track needs the mixer.
SGSimpleAudioEngine::~SGSimpleAudioEngine() {
  if (!m_deviceOpen) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  m_voices.clear();
  m_effects.clear();
  m_music.reset();
  Mix_CloseAudio();
  Mix_Quit();
  if (m_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opens the audio device on first use. Returns whether it is open. A failure is
// logged once and remembered: this engine then never tries again, and every
// call answers with its failure value.
bool SGSimpleAudioEngine::ensureDevice() {
  if (m_deviceOpen) return true;
  if (m_deviceFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SGLog("SGSimpleAudioEngine: no audio (%s); sounds are off", SDL_GetError());
    m_deviceFailed = true;
    return false;
  }
  m_ownsSdlAudio = true;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    SGLog("SGSimpleAudioEngine: cannot open the audio device (%s); sounds are off", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_ownsSdlAudio = false;
    m_deviceFailed = true;
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // formats missing here simply fail to load later
  // The mixer marks a paused channel with the tick count of the pause, so a pause
  // in SDL's first millisecond would be no pause at all: let the clock leave zero.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  m_deviceOpen = true;
  m_channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialVoices)), 0u);
  Mix_Volume(-1, mixerVolume(m_effectsVolume));
  Mix_VolumeMusic(mixerVolume(m_musicVolume));
  return true;
}

// The full path of a sound file, the key of the effect cache; "" for no name.
std::string SGSimpleAudioEngine::resolve(const char* path) const {
  if (!path || !*path) return std::string();
  return SGFileUtils::getInstance()->fullPathForFilename(path);
}

// The whole file, read through the file utilities so that package members work;
// empty when it cannot be read (the file utilities log that).
std::vector<unsigned char> SGSimpleAudioEngine::readFile(const std::string& fullPath) const {
  unsigned long size = 0;
  unsigned char* data = SGFileUtils::getInstance()->getFileData(fullPath.c_str(), "rb", &size);
  std::vector<unsigned char> bytes;
  if (data && size <= static_cast<unsigned long>(INT_MAX)) bytes.assign(data, data + size);  // SDL sizes are int
  free(data);
  return bytes;
}

// ---------------------------------------------------------------------------
// [SECTION] background music
// ---------------------------------------------------------------------------

// The track for `path`, loaded into the one music slot unless it is there
// already. Loading another track stops and frees the current one. Null (logged)
// when there is no device, no such file, or the file is not a sound the mixer
// decodes.
SGSimpleAudioEngine::MusicData* SGSimpleAudioEngine::loadMusic(const char* path) {
  if (!ensureDevice()) return nullptr;
  std::string fullPath = resolve(path);
  if (m_music && m_music->fullPath == fullPath) return m_music.get();
  releaseMusic();
  if (fullPath.empty()) {
    SGLog("SGSimpleAudioEngine: no music file name given");
    return nullptr;
  }
  auto track = std::make_unique<MusicData>();
  track->fullPath = fullPath;
  track->bytes = readFile(fullPath);
  if (track->bytes.empty()) {
    SGLog("SGSimpleAudioEngine: cannot read music file %s", fullPath.c_str());
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(track->bytes.data(), static_cast<int>(track->bytes.size()));
  track->music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
  if (!track->music) {
    SGLog("SGSimpleAudioEngine: cannot decode music file %s (%s)", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  m_music = std::move(track);
  return m_music.get();
}

void SGSimpleAudioEngine::releaseMusic() {
  if (!m_music) return;
  Mix_HaltMusic();
  m_music.reset();
  m_musicStarted = false;
}

void SGSimpleAudioEngine::preloadBackgroundMusic(const char* path) { loadMusic(path); }

// Plays the track from its start, forever when `loop`. A track that cannot be
// loaded leaves no music playing.
void SGSimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
  MusicData* track = loadMusic(path);
  if (!track) return;
  m_musicLoop = loop;
  if (Mix_PlayMusic(track->music, loop ? -1 : 0) != 0) {
    SGLog("SGSimpleAudioEngine: cannot play music file %s (%s)", track->fullPath.c_str(), Mix_GetError());
    return;
  }
  m_musicStarted = true;
}

// Stops the music; with `releaseData` the track is also freed, so the next play
// reads the file again.
void SGSimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  if (!m_deviceOpen) return;
  Mix_HaltMusic();
  m_musicStarted = false;
  if (releaseData) releaseMusic();
}

void SGSimpleAudioEngine::pauseBackgroundMusic() {
  if (m_deviceOpen && Mix_PlayingMusic()) Mix_PauseMusic();
}

// Resumes paused music only; stopped or finished music stays silent.
void SGSimpleAudioEngine::resumeBackgroundMusic() {
  if (m_deviceOpen && Mix_PlayingMusic()) Mix_ResumeMusic();
}

// Restarts the current track from its start, with its loop flag, whether it was
// playing, paused or had played to its end. Does nothing after a stop or before
// the first play.
void SGSimpleAudioEngine::rewindBackgroundMusic() {
  if (!m_deviceOpen || !m_music || !m_musicStarted) return;
  Mix_HaltMusic();
  if (Mix_PlayMusic(m_music->music, m_musicLoop ? -1 : 0) != 0) {
    SGLog("SGSimpleAudioEngine: cannot restart music file %s (%s)", m_music->fullPath.c_str(), Mix_GetError());
    m_musicStarted = false;
  }
}

// Whether a track is loaded (preloaded or played, and not released), so that
// playing it starts at once.
bool SGSimpleAudioEngine::willPlayBackgroundMusic() { return m_deviceOpen && m_music != nullptr; }

bool SGSimpleAudioEngine::isBackgroundMusicPlaying() {
  return m_deviceOpen && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SGSimpleAudioEngine::isBackgroundMusicPaused() const {
  return m_deviceOpen && Mix_PlayingMusic() && Mix_PausedMusic();
}

float SGSimpleAudioEngine::getBackgroundMusicVolume() const { return m_musicVolume; }

void SGSimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  if (!clampVolume(volume, &m_musicVolume)) return;
  if (m_deviceOpen) Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

// ---------------------------------------------------------------------------
// [SECTION] effects
// ---------------------------------------------------------------------------

// The cached effect for `path`, loaded on first use. Null (logged) when there
// is no device, no such file, or the file is not a sound the mixer decodes.
SGSimpleAudioEngine::EffectData* SGSimpleAudioEngine::loadEffect(const char* path) {
  if (!ensureDevice()) return nullptr;
  std::string fullPath = resolve(path);
  if (fullPath.empty()) {
    SGLog("SGSimpleAudioEngine: no effect file name given");
    return nullptr;
  }
  auto cached = m_effects.find(fullPath);
  if (cached != m_effects.end()) return cached->second.get();
  std::vector<unsigned char> bytes = readFile(fullPath);
  if (bytes.empty()) {
    SGLog("SGSimpleAudioEngine: cannot read effect file %s", fullPath.c_str());
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!chunk) {
    SGLog("SGSimpleAudioEngine: cannot decode effect file %s (%s)", fullPath.c_str(), Mix_GetError());
    return nullptr;
  }
  auto effect = std::make_unique<EffectData>();
  effect->chunk = chunk;
  return (m_effects[fullPath] = std::move(effect)).get();
}

// Plays the effect on a free channel (adding channels while every one is busy,
// up to a limit) and returns the new voice's id, or 0 when nothing plays.
unsigned int SGSimpleAudioEngine::playEffect(const char* path, bool loop) {
  EffectData* effect = loadEffect(path);
  if (!effect) return 0;
  int channel = Mix_PlayChannel(-1, effect->chunk, loop ? -1 : 0);
  while (channel < 0 && growVoices()) channel = Mix_PlayChannel(-1, effect->chunk, loop ? -1 : 0);
  if (channel < 0) {
    SGLog("SGSimpleAudioEngine: cannot play effect %s (%s)", path, Mix_GetError());
    return 0;
  }
  unsigned int soundId = m_nextSoundId++;
  if (m_nextSoundId == 0) m_nextSoundId = 1;  // 0 means failure
  unsigned int& owner = m_channelOwner[static_cast<size_t>(channel)];
  if (owner != 0) m_voices.erase(owner);
  owner = soundId;
  m_voices[soundId] = channel;
  return soundId;
}

// Doubles the mixer's channels, unless at the limit. New channels get the
// effects volume.
bool SGSimpleAudioEngine::growVoices() {
  int count = static_cast<int>(m_channelOwner.size());
  if (count >= kMaxVoices) return false;
  count = Mix_AllocateChannels(count * 2 > kMaxVoices ? kMaxVoices : count * 2);
  m_channelOwner.resize(static_cast<size_t>(count), 0u);
  Mix_Volume(-1, mixerVolume(m_effectsVolume));
  return true;
}

// The channel on which the voice `soundId` still sounds (playing or paused), or
// -1 when it has ended, been stopped, or its channel went to another voice.
int SGSimpleAudioEngine::channelOf(unsigned int soundId) const {
  if (!m_deviceOpen) return -1;
  auto voice = m_voices.find(soundId);
  if (voice == m_voices.end()) return -1;
  int channel = voice->second;
  if (m_channelOwner[static_cast<size_t>(channel)] != soundId || !Mix_Playing(channel)) return -1;
  return channel;
}

void SGSimpleAudioEngine::forgetVoice(unsigned int soundId) {
  auto voice = m_voices.find(soundId);
  if (voice == m_voices.end()) return;
  unsigned int& owner = m_channelOwner[static_cast<size_t>(voice->second)];
  if (owner == soundId) owner = 0;
  m_voices.erase(voice);
}

void SGSimpleAudioEngine::pauseEffect(unsigned int soundId) {
  int channel = channelOf(soundId);
  if (channel >= 0) Mix_Pause(channel);
}

void SGSimpleAudioEngine::resumeEffect(unsigned int soundId) {
  int channel = channelOf(soundId);
  if (channel >= 0) Mix_Resume(channel);
}

void SGSimpleAudioEngine::stopEffect(unsigned int soundId) {
  int channel = channelOf(soundId);
  if (channel >= 0) Mix_HaltChannel(channel);
  forgetVoice(soundId);
}

void SGSimpleAudioEngine::pauseAllEffects() {
  if (m_deviceOpen) Mix_Pause(-1);
}

void SGSimpleAudioEngine::resumeAllEffects() {
  if (m_deviceOpen) Mix_Resume(-1);
}

void SGSimpleAudioEngine::stopAllEffects() {
  if (!m_deviceOpen) return;
  Mix_HaltChannel(-1);
  m_voices.clear();
  m_channelOwner.assign(m_channelOwner.size(), 0u);
}

bool SGSimpleAudioEngine::isEffectPlaying(unsigned int soundId) const {
  int channel = channelOf(soundId);
  return channel >= 0 && !Mix_Paused(channel);
}

bool SGSimpleAudioEngine::isEffectPaused(unsigned int soundId) const {
  int channel = channelOf(soundId);
  return channel >= 0 && Mix_Paused(channel);
}

float SGSimpleAudioEngine::getEffectsVolume() const { return m_effectsVolume; }

void SGSimpleAudioEngine::setEffectsVolume(float volume) {
  if (!clampVolume(volume, &m_effectsVolume)) return;
  if (m_deviceOpen) Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

void SGSimpleAudioEngine::preloadEffect(const char* path) { loadEffect(path); }

// Stops every voice of the effect and frees it; the next play loads it again.
// An effect that was never loaded is ignored.
void SGSimpleAudioEngine::unloadEffect(const char* path) {
  if (!m_deviceOpen) return;
  auto effect = m_effects.find(resolve(path));
  if (effect == m_effects.end()) return;
  for (size_t channel = 0; channel < m_channelOwner.size(); ++channel) {
    if (Mix_GetChunk(static_cast<int>(channel)) != effect->second->chunk) continue;
    Mix_HaltChannel(static_cast<int>(channel));
    if (m_channelOwner[channel] != 0) forgetVoice(m_channelOwner[channel]);
  }
  m_effects.erase(effect);
}

bool SGSimpleAudioEngine::isEffectLoaded(const char* path) {
  return m_deviceOpen && m_effects.count(resolve(path)) != 0;
}

}  // namespace stage2d
