"""Rewarded videos, interstitials and analytics: the manager's ad component and the analytics
start-up object."""
from blocks import *  # noqa: F401,F403


def watch_calls(entry):
    """The wired calls of a watch-ad button for an ADmanager entry point (e.g. "reviveWatchad")."""
    return []


def manager_components():
    """Components of GameManager owned by this part."""
    return []


def world_objects():
    """Root objects owned by this part."""
    return []
