/*
 * Binds string names to the interface components and to those of their fields and methods that can
 * be reached by name. Each statement builds one type: the constructor takes the type's name, and
 * each chained call adds a member as a name and a member pointer. The strings repeat the C++
 * identifiers exactly. The compiler checks the pointers but not the strings, so after a rename the
 * old string still compiles and must be changed along with whatever refers to it.
 */
#include "game/ui/register_ui.h"

#include "engine/assets/reflect.h"
#include "game/ui/audio_music.h"
#include "game/ui/canvas_fit.h"
#include "game/ui/language.h"
#include "game/ui/pad_hint.h"
#include "game/save/new_save_manager.h"
#include "game/sword/sword_manager.h"
#include "game/ui/first_play_tutorial.h"
#include "game/ui/overlays.h"
#include "game/ui/ui_control.h"

namespace heft::game {

// Has to run before any of these types is looked up by name. Each builder is a temporary that
// lasts until its semicolon, so a new member goes inside the chain of its own type.
void registerGameUiTypes() {
  // Three similar names are separate objects: playin and playout work on playinterface, playuiin
  // and playuiout on playui, and playGame shows PLAYUI. The listed methods take no arguments; show
  // and hide, which need a panel and timing, are reached through them. Most come as in and out
  // pairs, so a new panel needs its field and both methods here.
  TypeBuilder<uiControl>("uiControl")
      .field("startInterface", &uiControl::startInterface)
      .field("powerUp", &uiControl::powerUp)
      .field("Level", &uiControl::Level)
      .field("skin", &uiControl::skin)
      .field("setting1", &uiControl::setting1)
      .field("setting2", &uiControl::setting2)
      .field("INTERFACEUI", &uiControl::INTERFACEUI)
      .field("buyrevivep", &uiControl::buyrevivep)
      .field("dead", &uiControl::dead)
      .field("PLAYUI", &uiControl::PLAYUI)
      .field("revive", &uiControl::revive)
      .field("passlv", &uiControl::passlv)
      .field("playinterface", &uiControl::playinterface)
      .field("teach", &uiControl::teach)
      .field("teachL", &uiControl::teachL)
      .field("teachR", &uiControl::teachR)
      .field("giftpar", &uiControl::giftpar)
      .field("nocoins", &uiControl::nocoins)
      .field("playui", &uiControl::playui)
      .field("getcoin", &uiControl::getcoin)
      .field("noad", &uiControl::noad)
      .field("aboutus", &uiControl::aboutus)
      .field("skincamera", &uiControl::skincamera)
      .field("teachcamera", &uiControl::teachcamera)
      .field("powerpar", &uiControl::powerpar)
      .field("setcamera", &uiControl::setcamera)
      .field("aboutcamera", &uiControl::aboutcamera)
      .method("startin", &uiControl::startin)
      .method("startout", &uiControl::startout)
      .method("powerin", &uiControl::powerin)
      .method("powerout", &uiControl::powerout)
      .method("skinin", &uiControl::skinin)
      .method("skinout", &uiControl::skinout)
      .method("levelin", &uiControl::levelin)
      .method("levelout", &uiControl::levelout)
      .method("playin", &uiControl::playin)
      .method("playout", &uiControl::playout)
      .method("playuiin", &uiControl::playuiin)
      .method("playuiout", &uiControl::playuiout)
      .method("deadin", &uiControl::deadin)
      .method("deadout", &uiControl::deadout)
      .method("revivein", &uiControl::revivein)
      .method("reviveout", &uiControl::reviveout)
      .method("buyrein", &uiControl::buyrein)
      .method("buyreout", &uiControl::buyreout)
      .method("passin", &uiControl::passin)
      .method("passout", &uiControl::passout)
      .method("nocoinin", &uiControl::nocoinin)
      .method("nocoinout", &uiControl::nocoinout)
      .method("getcoinin", &uiControl::getcoinin)
      .method("getcoinout", &uiControl::getcoinout)
      .method("noadin", &uiControl::noadin)
      .method("noadout", &uiControl::noadout)
      .method("aboutin", &uiControl::aboutin)
      .method("aboutout", &uiControl::aboutout)
      .method("setin", &uiControl::setin)
      .method("setout", &uiControl::setout)
      .method("set2in", &uiControl::set2in)
      .method("set2out", &uiControl::set2out)
      .method("teachin", &uiControl::teachin)
      .method("teachout", &uiControl::teachout)
      .method("playGame", &uiControl::playGame)
      .method("menuInterfaceIn", &uiControl::menuInterfaceIn)
      .method("closeOffers", &uiControl::closeOffers);

  // Both values are divisors in canvasFit::matchFor, so they must stay above zero. Raising one
  // lowers the scale allowed: in a window 1080 wide, 1560 units allow about 0.69 and 1800 allow
  // 0.6.
  TypeBuilder<canvasFit>("canvasFit").field("minWidth", &canvasFit::minWidth).field("minHeight", &canvasFit::minHeight);

  // The order of entries in bgm and audios matters, because the methods pick sources by index:
  // buttonClick plays audios[3] and coinPickup plays audios[4], so swapping those two swaps the
  // sounds. Values given to musicon and audioon survive start only if the store holds something
  // other than 0 or 1; a missing key turns the switch on.
  TypeBuilder<AudioMusicM>("AudioMusicM")
      .field("bgm", &AudioMusicM::bgm)
      .field("audios", &AudioMusicM::audios)
      .field("musicon", &AudioMusicM::musicon)
      .field("audioon", &AudioMusicM::audioon)
      .method("playbgm1", &AudioMusicM::playbgm1)
      .method("playbgm2", &AudioMusicM::playbgm2)
      .method("playrotate", &AudioMusicM::playrotate)
      .method("stoprotate", &AudioMusicM::stoprotate)
      .method("swordCollision", &AudioMusicM::swordCollision)
      .method("dead", &AudioMusicM::dead)
      .method("buttonClick", &AudioMusicM::buttonClick)
      .method("coinPickup", &AudioMusicM::coinPickup)
      .method("turnonoffMusic", &AudioMusicM::turnonoffMusic)
      .method("turnonoffAudio", &AudioMusicM::turnonoffAudio);
  // Both references are needed for the mark to change. The countdown `wait` is not listed, so it
  // begins at its initial 4.
  TypeBuilder<musicbutton>("musicbutton").field("amm", &musicbutton::amm).field("gang", &musicbutton::gang);
  TypeBuilder<audiobutton>("audiobutton").field("amm", &audiobutton::amm).field("gang", &audiobutton::gang);

  // The marks are separate references, and showMarks skips one that is not set. tochinese and
  // toenglish call showMarks themselves, so a button needs just one of them.
  TypeBuilder<languageManager>("languageManager")
      .field("chineseMark", &languageManager::chineseMark)
      .field("englishMark", &languageManager::englishMark)
      .method("showMarks", &languageManager::showMarks)
      .method("tochinese", &languageManager::tochinese)
      .method("toenglish", &languageManager::toenglish);
  // Sizes are whole numbers here and become floats when applied. One left out stays at 36.
  TypeBuilder<fontSizeLocalize>("fontSizeLocalize")
      .field("englishsize", &fontSizeLocalize::englishsize)
      .field("chinesesize", &fontSizeLocalize::chinesesize);
  // This type and the two after it have no settings: their start works from the object they sit
  // on, so the name alone is enough.
  TypeBuilder<imageSizeLocalize>("imageSizeLocalize");
  TypeBuilder<ObjectByLanguage>("ObjectByLanguage");
  TypeBuilder<PowerText>("PowerText");
  // Neither term has a default, so both need a value for the caption to follow the device.
  TypeBuilder<padHint>("padHint").field("keyTerm", &padHint::keyTerm).field("padTerm", &padHint::padTerm);

  // spui and nsm are required, as playStarted returns without them. With sm unset the hints would
  // come down at once, because the routine takes a missing presenter as the end of play. goal may
  // be left empty.
  TypeBuilder<firstPlayTutorial>("firstPlayTutorial")
      .field("spui", &firstPlayTutorial::spui)
      .field("nsm", &firstPlayTutorial::nsm)
      .field("sm", &firstPlayTutorial::sm)
      .field("goal", &firstPlayTutorial::goal)
      .field("showSeconds", &firstPlayTutorial::showSeconds)
      .method("playStarted", &firstPlayTutorial::playStarted);
  // The flag `teaching`, the delay wait15 and the two routines are not listed, so the hint loop is
  // reached through teachin, teachOverPlay and teachout, and wait15 starts at 1.5.
  TypeBuilder<specialUI>("specialUI")
      .field("teachL", &specialUI::teachL)
      .field("teachR", &specialUI::teachR)
      .field("teach", &specialUI::teach)
      .field("teachcamera", &specialUI::teachcamera)
      .field("dead", &specialUI::dead)
      .field("set1", &specialUI::set1)
      .field("set2", &specialUI::set2)
      .method("teachin", &specialUI::teachin)
      .method("teachout", &specialUI::teachout)
      .method("teachOverPlay", &specialUI::teachOverPlay)
      .method("deadin", &specialUI::deadin)
      .method("deadout", &specialUI::deadout)
      .method("set1in", &specialUI::set1in)
      .method("set1out", &specialUI::set1out)
      .method("set2in", &specialUI::set2in)
      .method("set2out", &specialUI::set2out);
  // Has no reference to set, since the methods act on the component's own object.
  TypeBuilder<gameInterface>("gameInterface")
      .method("interfaceIn", &gameInterface::interfaceIn)
      .method("interfaceOut", &gameInterface::interfaceOut)
      .method("interfaceOutRightnow", &gameInterface::interfaceOutRightnow);
  // slide is private and takes the distances, so the six In and Out methods are the named ways to
  // move the panels.
  TypeBuilder<startUI>("startUI")
      .field("start", &startUI::start)
      .field("skin", &startUI::skin)
      .field("intensify", &startUI::intensify)
      .field("level", &startUI::level)
      .method("levelIn", &startUI::levelIn)
      .method("levelOut", &startUI::levelOut)
      .method("skinIn", &startUI::skinIn)
      .method("skinOut", &startUI::skinOut)
      .method("intensifyIn", &startUI::intensifyIn)
      .method("intensifyOut", &startUI::intensifyOut)
      .method("startGame", &startUI::startGame);
}

}  // namespace heft::game
