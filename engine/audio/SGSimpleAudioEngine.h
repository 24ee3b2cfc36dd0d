// The game's sound: one background music track and any number of short effects.
//
// A process-wide singleton on SDL2_mixer. The audio device opens on first use;
// when none can be opened the engine keeps answering with failure values
// (nothing plays, playEffect returns 0) after logging the reason once.
// Paths resolve through SGFileUtils and are read whole, so assets inside a
// package play the same as loose files. Effect ids are never 0 and never reused
// within one engine's life. Volumes are 0..1: larger values clamp to 1, negative
// values are ignored. Not thread-safe: call from the game thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage2d {

class SGSimpleAudioEngine {
 public:
  static SGSimpleAudioEngine* sharedEngine();  // made on first use
  static void end();                           // stops and frees every sound; the next sharedEngine() starts afresh

  // ---- background music
  void preloadBackgroundMusic(const char* path);            // loads now (replacing another track) so play starts at once
  void playBackgroundMusic(const char* path, bool loop = false);
  void stopBackgroundMusic(bool releaseData = false);       // releaseData also frees the track
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();                             // back to the start, playing; not after a stop
  bool willPlayBackgroundMusic();                           // a track is loaded and could play
  bool isBackgroundMusicPlaying();                          // playing and not paused
  float getBackgroundMusicVolume() const;
  void setBackgroundMusicVolume(float volume);

  // ---- effects
  float getEffectsVolume() const;
  void setEffectsVolume(float volume);
  unsigned int playEffect(const char* path, bool loop = false);  // an id, 0 on failure
  void pauseEffect(unsigned int soundId);
  void resumeEffect(unsigned int soundId);
  void stopEffect(unsigned int soundId);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void preloadEffect(const char* path);
  void unloadEffect(const char* path);                      // stops its voices, frees it

  // ---- state, for tests and diagnostics
  bool isDeviceOpen() const { return m_deviceOpen; }
  bool isEffectPlaying(unsigned int soundId) const;          // playing and not paused
  bool isEffectPaused(unsigned int soundId) const;
  bool isEffectLoaded(const char* path);
  bool isBackgroundMusicPaused() const;
  bool isBackgroundMusicLooping() const { return m_musicLoop; }

  ~SGSimpleAudioEngine();

 private:
  // A decoded sound and the file bytes it was decoded from (the decoder may read
  // from them for as long as the sound lives).
  struct EffectData;
  struct MusicData;

  SGSimpleAudioEngine();
  SGSimpleAudioEngine(const SGSimpleAudioEngine&) = delete;
  SGSimpleAudioEngine& operator=(const SGSimpleAudioEngine&) = delete;

  bool ensureDevice();
  std::string resolve(const char* path) const;
  std::vector<unsigned char> readFile(const std::string& fullPath) const;
  EffectData* loadEffect(const char* path);
  MusicData* loadMusic(const char* path);
  void releaseMusic();
  bool growVoices();                          // more mixer channels, unless at the limit
  int channelOf(unsigned int soundId) const;  // -1 when the id no longer sounds
  void forgetVoice(unsigned int soundId);

  bool m_deviceOpen = false;
  bool m_deviceFailed = false;  // tried and failed: never try (or log) again
  bool m_ownsSdlAudio = false;

  std::unique_ptr<MusicData> m_music;
  bool m_musicLoop = false;
  bool m_musicStarted = false;  // play was called and no stop since
  float m_musicVolume = 1.0f;

  std::map<std::string, std::unique_ptr<EffectData>> m_effects;  // by full path
  std::map<unsigned int, int> m_voices;                           // effect id -> channel
  std::vector<unsigned int> m_channelOwner;                       // channel -> effect id (0: none)
  unsigned int m_nextSoundId = 1;
  float m_effectsVolume = 1.0f;
};

}  // namespace stage2d
