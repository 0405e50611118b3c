-- What the headless DAW scripts share: Ardour's Dummy backend playing silence at 48 kHz, and a
-- new session with one stereo audio track. Loaded with dofile from the script's own folder.
function start_dummy_engine ()
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  backend:set_device_name ("Silence")
  backend:set_sample_rate (48000)
  AudioEngine:start (false)
end

function new_session_with_track (dir, name, trackName)
  local s = create_session (dir, name, 48000)
  assert (s, "could not create the session")
  local track = s:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
                                   ARDOUR.TrackMode.Normal, true):front ()
  return s, track
end
