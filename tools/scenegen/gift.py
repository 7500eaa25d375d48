"""The timed gift: its button on the start panel and the countdown text under a gift button."""
from blocks import *  # noqa: F401,F403
import ads


def gift_timer(button_path):
    """The countdown text under the gift button at button_path (a child named timer)."""
    return text("timer", "0:00", SMALL, "#FFFFFF", None, anchor=(0.5, 0), pos=(0, -32), box=(220, 50))


def start_extras():
    """Children of UI/startInterface: the gift button (giftButton) with its timer (giftButton/timer)."""
    return [button("giftButton", icon="coin", calls=ads.watch_calls("strartSenceWatchad"), color=COIN, shape="circle",
                   anchor=(1, 0), pos=(-200, 430), size=(150, 150),
                   extra_children=[gift_timer(UI + "/startInterface/giftButton")])]
