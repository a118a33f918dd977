// Scene fixture for tests (filled in with the scene).
