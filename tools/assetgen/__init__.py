"""Generators for every asset file the game embeds (standard library only)."""
