"""The timed gift: its button on the start panel and the countdown text under a gift button."""
from blocks import *  # noqa: F401,F403
import ads

# The wait after a claim before the gift can be claimed again.
GIFT_WAIT = dict(waithour=0, waitmin=5, waitsec=0)


def gift_timer(button_path, picture=None, color="#FFFFFF"):
    """The countdown text under the gift button at button_path (a child named timer): it enables the
    button once the wait since the last claim passed; `picture` (an image drawn white, e.g. the
    button's icon) is shown white when ready and gray while waiting. The button's own face is
    greyed by its disabled tint while waiting. `color`: the text's, readable on what lies under it."""
    o = text("timer", "0:00", SMALL, color, None, anchor=(0.5, 0), pos=(0, -32), box=(220, 50))
    o["components"][1]["fields"]["raycastTarget"] = False
    fields = dict(bu=ref(button_path), **GIFT_WAIT)
    if picture:
        fields["im"] = ref(picture)
    o["components"].append(comp("gifttext", **fields))
    return o


def start_extras():
    """Children of UI/startInterface: the gift button (giftButton) with its timer (giftButton/timer)."""
    path = UI + "/startInterface/giftButton"
    timer = gift_timer(path, path + "/icon")
    timer["components"][2]["fields"]["light"] = ref(path + "/light")
    glow = obj("light", [rect(size=(190, 190)), image("#FFE08A", "ring", raycast=False)], active=False)
    return [button("giftButton", icon="coin", calls=ads.watch_calls("strartSenceWatchad"), color=COIN, shape="circle",
                   anchor=(1, 0), pos=(-200, 430), size=(150, 150),
                   extra_children=[glow, timer])]
