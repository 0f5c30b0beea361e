"""Generators of Lumora's pictures, armature export files and particle descriptions."""
