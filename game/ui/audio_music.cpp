/*
 * Keeps the two sound switches and turns them into source volumes. start loads the switches,
 * pushes them to both source lists and hooks the interface click. The play methods then start and
 * stop sources by list position without looking at the switches, since a switched-off list is
 * merely at volume 0. A toggle changes the flag, the volumes and the stored value together, and
 * the two button components poll the flags to update their marks.
 */
#include "game/ui/audio_music.h"

#include "engine/core/world.h"
#include "engine/io/settings_store.h"
#include "engine/ui/ui_module.h"

namespace heft::game {

// Writes exactly 0 or 1, so a volume set on a source beforehand is replaced. Null entries are
// skipped.
void AudioMusicM::setVolumes(std::vector<Ref<AudioSource>>& sources, bool on) {
  for (auto& s : sources)
    if (AudioSource* a = s.get()) a->setVolume(on ? 1.f : 0.f);
}

void AudioMusicM::start() {
  SettingsStore& prefs = SettingsStore::of(world());
  auto readSwitch = [&](const char* key, bool& value) {
    if (!prefs.hasKey(key)) {
      prefs.setInt(key, 1);
      value = true;
      return;
    }
    // The fallback -1 matches neither test below, and a stored 2, for instance, also leaves the
    // flag as it was.
    int v = prefs.getInt(key, -1);
    if (v == 0) value = false;
    else if (v == 1) value = true;  // any other value leaves the scene's value
  };
  // Both switches are read before the volumes are set, because the volumes come from them.
  readSwitch("music", musicon);
  readSwitch("audio", audioon);
  setVolumes(audios, audioon);
  setVolumes(bgm, musicon);
  // Every interface button plays the click.
  UiModule::of(world()).setClickSound([self = Ref<AudioMusicM>(this)] {
    // The handler goes through a Ref and tests it on each click, so a click with no component
    // behind it does nothing.
    if (AudioMusicM* m = self.get()) m->buttonClick();
  });
}

void AudioMusicM::playbgm1() {
  // The isPlaying test keeps a repeated call from starting a running track again. An index past
  // the end of the list yields null and is skipped.
  if (AudioSource* a = source(bgm, 0); a && !a->isPlaying()) a->play();
  if (AudioSource* b = source(bgm, 1)) b->stop();
}

void AudioMusicM::playbgm2() {
  if (AudioSource* b = source(bgm, 1); b && !b->isPlaying()) b->play();
  if (AudioSource* a = source(bgm, 0)) a->stop();
}

void AudioMusicM::playrotate() {
  if (AudioSource* s = source(audios, 0)) s->play();
}

void AudioMusicM::stoprotate() {
  if (AudioSource* s = source(audios, 0)) s->stop();
}

void AudioMusicM::swordCollision() {
  // Contacts that come while the sound is still running are dropped, so a burst of them gives one
  // sound.
  if (AudioSource* s = source(audios, 1); s && !s->isPlaying()) s->play();
}

void AudioMusicM::dead() {
  if (AudioSource* s = source(audios, 2)) s->play();
}

void AudioMusicM::buttonClick() {
  if (AudioSource* s = source(audios, 3)) s->play();
}

void AudioMusicM::coinPickup() {
  if (AudioSource* s = source(audios, 4)) s->play();
}

void AudioMusicM::turnonoffMusic() {
  musicon = !musicon;
  setVolumes(bgm, musicon);
  SettingsStore::of(world()).setInt("music", musicon ? 1 : 0);
}

void AudioMusicM::turnonoffAudio() {
  audioon = !audioon;
  setVolumes(audios, audioon);
  SettingsStore::of(world()).setInt("audio", audioon ? 1 : 0);
}

void musicbutton::update() {
  // Counts 3, 2, 1, 0 and passes on the fourth update, so the mark can trail the switch by a few
  // frames.
  if (--wait > 0) return;
  wait = 4;
  if (AudioMusicM* a = amm.get())
    if (GameObject* g = gang.get()) g->setActive(!a->musicon);
}

void audiobutton::update() {
  if (--wait > 0) return;
  wait = 4;
  if (AudioMusicM* a = amm.get())
    if (GameObject* g = gang.get()) g->setActive(!a->audioon);
}

}  // namespace heft::game
