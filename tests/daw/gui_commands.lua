-- Runs inside Ardour's GUI as a callback of its tenth-of-a-second timer, so a shell script can
-- drive the GUI: it runs the Lua the script left in $QM_COMMAND_DIR/command.lua on the GUI
-- thread and answers in $QM_COMMAND_DIR/reply ("OK <result>" or "ERROR <message>"). An error
-- is answered, never raised: Ardour drops a callback that raises.
local dir = os.getenv ("QM_COMMAND_DIR")
return function (signal, ref, ...)
  if signal ~= LuaSignal.LuaTimerDS or not dir then return end
  local f = io.open (dir .. "/command.lua", "r")
  if not f then return end
  local code = f:read ("a")
  f:close ()
  os.remove (dir .. "/command.lua")
  local chunk, err = load (code)
  local ok, result
  if chunk then ok, result = pcall (chunk) else ok, result = false, err end
  local out = io.open (dir .. "/reply.tmp", "w")
  out:write ((ok and "OK " or "ERROR ") .. tostring (result) .. "\n")
  out:close ()
  os.rename (dir .. "/reply.tmp", dir .. "/reply")
end
